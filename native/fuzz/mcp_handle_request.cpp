// Feeds arbitrary request texts to the MCP handler over a fixed set of
// sources: every input must end in a response or a whole-request failure.

#include <cstddef>
#include <cstdint>
#include <string>

#include "api/api.hpp"

namespace {

std::vector<quillfen::MCPContextSource> sources() {
    return {
        {"a", "Alpha Notes", "snippet", "/p/a", "Grüße aus München"},
        {"b", "Beta", "file", "/docs/b.md", "ΣΊΣΥΦΟΣ and the stone"},
        {"c", "Gamma", "directory", "/docs", std::nullopt},
        {"d", "Me", "userDetails", "", "I like tea"},
        // Long runs of one letter, where a naive search is slowest.
        {"e", "Runs", "file", "/docs/e.txt", std::string(16 * 1024, 'a') + "b" + std::string(16 * 1024, 'a')},
    };
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string request(reinterpret_cast<const char*>(data), size);
    auto response = quillfen::api::mcp_handle_request(request, sources());
    if (response.ok() && (response->empty() || response->front() != '{')) __builtin_trap();
    return 0;
}
