#include <mutex>

#include "api/api.hpp"
#include "mcp_server/mcp_server.hpp"

namespace quillfen::api {

namespace {

struct ServerSlot {
    std::mutex mutex;
    mcp::MCPServer server;
};

// The process-wide handler, made on first use and never replaced.
ServerSlot& MCP_SERVER() {
    static ServerSlot* slot = new ServerSlot();  // lives until the process ends
    return *slot;
}

std::vector<mcp::McpCachedSource> converted(std::vector<MCPContextSource> sources) {
    std::vector<mcp::McpCachedSource> cached;
    cached.reserve(sources.size());
    for (auto& source : sources) cached.push_back(mcp::to_cached_source(std::move(source)));
    return cached;
}

}  // namespace

Result<std::vector<std::string>> mcp_batch_requests(std::vector<std::string> requests,
                                                    std::vector<MCPContextSource> sources) {
    ServerSlot& slot = MCP_SERVER();
    std::lock_guard lock(slot.mutex);
    const std::vector<mcp::McpCachedSource> cached = converted(std::move(sources));
    std::vector<std::string> responses;
    responses.reserve(requests.size());
    for (const std::string& request : requests) {
        auto response = slot.server.handle_request(request, cached);
        if (!response) return std::move(response).error();
        responses.push_back(std::move(*response));
    }
    return responses;
}

Result<std::string> mcp_handle_request(std::string request, std::vector<MCPContextSource> sources) {
    ServerSlot& slot = MCP_SERVER();
    std::lock_guard lock(slot.mutex);
    return slot.server.handle_request(request, converted(std::move(sources)));
}

std::string mcp_init() { return "MCP server initialized"; }

}  // namespace quillfen::api
