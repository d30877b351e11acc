/*
 * Exposes the MCP server to the native API. Each call brings its own sources, converts them to the
 * server's type and passes them along with the request text, so nothing is kept between calls.
 */
#include "api/api.hpp"
#include "mcp_server/mcp_server.hpp"

namespace quillfen::api {

namespace {

// Takes the vector by value and moves each source out of it, so the caller's elements are
// consumed.
std::vector<mcp::McpSource> converted(std::vector<MCPContextSource> sources) {
    std::vector<mcp::McpSource> converted_sources;
    converted_sources.reserve(sources.size());
    for (auto& source : sources) converted_sources.push_back(mcp::to_mcp_source(std::move(source)));
    return converted_sources;
}

}  // namespace

Result<std::vector<std::string>> mcp_batch_requests(std::vector<std::string> requests,
                                                    std::vector<MCPContextSource> sources) {
    const mcp::MCPServer server{};
    const std::vector<mcp::McpSource> converted_sources = converted(std::move(sources));
    std::vector<std::string> responses;
    responses.reserve(requests.size());
    for (const std::string& request : requests) {
        auto response = server.handle_request(request, converted_sources);
        // One failing request ends the batch and discards the responses gathered so far. A method
        // that fails does not count as such: it yields an ordinary response with an error inside.
        if (!response) return std::move(response).error();
        responses.push_back(std::move(*response));
    }
    return responses;
}

Result<std::string> mcp_handle_request(std::string request, std::vector<MCPContextSource> sources) {
    return mcp::MCPServer().handle_request(request, converted(std::move(sources)));
}

std::string mcp_init() { return "MCP server initialized"; }

}  // namespace quillfen::api
