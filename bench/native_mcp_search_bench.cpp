// The MCP handler over a full source list: a "search_context" call copies and
// lower-cases every source anew, so its cost grows with the sources' text.
// Prints the median and 95th percentile per request for a few list sizes,
// with a query that matches nothing (the whole list is scanned), and the time
// of a hostile query: 100 KB that almost match everywhere in a 1 MB source.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "api/api.hpp"

namespace {

std::vector<quillfen::MCPContextSource> sources(size_t count, size_t content_bytes) {
    std::vector<quillfen::MCPContextSource> list;
    std::string content;
    while (content.size() < content_bytes) content += "Grüße aus München, notes on the quarterly plan. ";
    content.resize(content_bytes);
    for (size_t i = 0; i < count; ++i) {
        list.push_back({"id-" + std::to_string(i), "Source " + std::to_string(i), "snippet", "", content});
    }
    return list;
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1))];
}

}  // namespace

int main() {
    const std::string request =
        R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"search_context",)"
        R"("arguments":{"query":"no such words","maxResults":5}}})";
    for (const size_t count : {10u, 100u, 1000u}) {
        const auto list = sources(count, 2000);
        std::vector<double> micros;
        for (int round = 0; round < 200; ++round) {
            const auto start = std::chrono::steady_clock::now();
            auto response = quillfen::api::mcp_handle_request(request, list);
            const auto end = std::chrono::steady_clock::now();
            if (!response.ok()) return 1;
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
        std::printf("search_context over %4zu sources of 2000 bytes: median %9.1f us, p95 %9.1f us\n", count,
                    percentile(micros, 0.5), percentile(micros, 0.95));
    }

    const std::string almost(100 * 1024, 'a');
    const std::string hostile = R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"search_context",)"
                                R"("arguments":{"query":")" + almost + R"(b"}}})";
    const std::vector<quillfen::MCPContextSource> one = {{"id", "Source", "snippet", "", std::string(1 << 20, 'a')}};
    const auto start = std::chrono::steady_clock::now();
    if (!quillfen::api::mcp_handle_request(hostile, one).ok()) return 1;
    const auto end = std::chrono::steady_clock::now();
    std::printf("search_context for 100 KB that almost match in a 1 MB source: %9.1f ms\n",
                std::chrono::duration<double, std::milli>(end - start).count());
    return 0;
}
