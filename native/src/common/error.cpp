#include "common/error.hpp"

#include <cstdio>

namespace quillfen {

namespace {

// Writes one cause after its prefix; further lines of a multi-line cause are
// indented by `continuation`.
void append_cause(std::string& out, const std::string& prefix, const std::string& cause,
                  const std::string& continuation) {
    out += '\n';
    out += prefix;
    for (char c : cause) {
        out += c;
        if (c == '\n') out += continuation;
    }
}

}  // namespace

std::string Error::to_text() const {
    std::string out = chain_.front();
    if (chain_.size() == 1) return out;
    out += "\n\nCaused by:";
    const size_t causes = chain_.size() - 1;
    for (size_t i = 1; i < chain_.size(); ++i) {
        if (causes == 1) {
            append_cause(out, "    ", chain_[i], "    ");
        } else {
            char prefix[32];
            std::snprintf(prefix, sizeof prefix, "%5zu: ", i - 1);
            append_cause(out, prefix, chain_[i], "       ");
        }
    }
    return out;
}

}  // namespace quillfen
