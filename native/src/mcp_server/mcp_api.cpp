#include "api/api.hpp"

namespace quillfen::api {

Result<std::vector<std::string>> mcp_batch_requests(std::vector<std::string>, std::vector<MCPContextSource>) {
    return not_available("mcp_batch_requests");
}

Result<std::string> mcp_handle_request(std::string, std::vector<MCPContextSource>) {
    return not_available("mcp_handle_request");
}

std::string mcp_init() { return "MCP server initialized"; }

}  // namespace quillfen::api
