#pragma once
// The MCP handler: answers one JSON-RPC request text over the sources that
// came with it. It keeps nothing between requests.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/error.hpp"
#include "mcp_server/mcp_sources.hpp"

namespace quillfen::mcp {

// A method's answer: the response's result, or a failure whose message alone
// becomes the error object's message.
using MethodResult = Result<nlohmann::json>;

class MCPServer {
public:
    // The response text, answered over the sources that came with the request;
    // fails as a whole only when the request cannot be read or its response
    // cannot be written.
    Result<std::string> handle_request(std::string_view request_text, const std::vector<McpSource>& sources) const;

private:
    static MethodResult dispatch(const std::string& method, const std::optional<nlohmann::json>& params,
                                 const std::vector<McpSource>& sources);

    // Methods.
    static nlohmann::json handle_initialize();
    static nlohmann::json handle_tools_list();
    static MethodResult handle_tools_call(const std::optional<nlohmann::json>& params,
                                          const std::vector<McpSource>& sources);
    static nlohmann::json handle_prompts_list();
    static MethodResult handle_prompts_get(const std::optional<nlohmann::json>& params,
                                           const std::vector<McpSource>& sources);
    static nlohmann::json handle_resources_list(const std::vector<McpSource>& sources);
    static MethodResult handle_resources_read(const std::optional<nlohmann::json>& params,
                                              const std::vector<McpSource>& sources);

    // Tools.
    static MethodResult tool_search_context(const nlohmann::json& arguments, const std::vector<McpSource>& sources);
    static MethodResult tool_list_sources(const std::vector<McpSource>& sources);
    static MethodResult tool_get_source(const nlohmann::json& arguments, const std::vector<McpSource>& sources);
};

// The value of `key` when `value` is an object holding it, otherwise nothing.
const nlohmann::json* lookup(const nlohmann::json& value, const char* key);
// The string at `key`, or nothing when it is missing or not a string.
std::optional<std::string> string_at(const nlohmann::json& value, const char* key);
// {"type": "text", "text": text}
nlohmann::json text_item(std::string text);

}  // namespace quillfen::mcp
