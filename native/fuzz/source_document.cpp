// Differential fuzzing of the context-source document scanner against the
// general JSON parser: both must agree on what is JSON and on the four texts.

#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "common/utf8.hpp"
#include "context_router/source_data.hpp"

namespace {

std::optional<std::string> text_at(const nlohmann::json& document, const char* key) {
    const auto found = document.find(key);
    if (found == document.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Documents reach the scanner only after the reader's UTF-8 check.
    if (!quillfen::is_valid_utf8(std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The general parser skips a leading byte-order mark and stops at a NUL
    // byte; neither is JSON, and the scanner rejects both.
    if (text.starts_with("\xEF\xBB\xBF") || text.find('\0') != std::string::npos) return 0;

    const auto scanned = quillfen::context_router::parse_source_data(text);
    const auto document = nlohmann::json::parse(text, nullptr, false);
    if (scanned.ok() == document.is_discarded()) std::abort();
    if (!scanned.ok() || !document.is_object()) return 0;
    const quillfen::context_router::SourceData expected{
        text_at(document, "content").value_or(""), text_at(document, "summaryDetailed"),
        text_at(document, "summaryBrief"), text_at(document, "summaryHeadline")};
    if (!(*scanned == expected)) std::abort();
    return 0;
}
