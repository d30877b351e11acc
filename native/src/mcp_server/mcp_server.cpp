/*
 * Carries one request from text to response text. The request is parsed, dispatched by method name
 * to a handler, and the handler's value or error is wrapped in an envelope with the request's id.
 * The small JSON helpers at the end are shared with the handlers.
 */
#include "mcp_server/mcp_server.hpp"

#include "mcp_server/json_rpc.hpp"

namespace quillfen::mcp {

using nlohmann::json;

// Failures take two ways: unreadable request text or an unwritable response returns an error to
// the caller, while a failed method becomes a normal response with an error inside.
Result<std::string> MCPServer::handle_request(std::string_view request_text,
                                              const std::vector<McpSource>& sources) const {
    auto request = read_request(request_text);
    if (!request) return std::move(request).error().context("Failed to parse JSON-RPC request");
    JsonRpcResponse response;
    // A request without an id is answered too, with a null id.
    response.id = request->id.value_or(json(nullptr));
    MethodResult outcome = dispatch(request->method, request->params, sources);
    if (outcome) {
        response.result = std::move(outcome).value();
    } else {
        // Only the message is set; the code keeps the default from JsonRpcError.
        response.error = JsonRpcError{.message = outcome.error().message()};
    }
    auto text = write_response(response);
    if (!text) return std::move(text).error().context("Failed to serialize response");
    return text;
}

// Names must match exactly, including case. Handlers that ignore params or sources are not given
// them.
MethodResult MCPServer::dispatch(const std::string& method, const std::optional<json>& params,
                                 const std::vector<McpSource>& sources) {
    if (method == "initialize") return handle_initialize();
    if (method == "tools/list") return handle_tools_list();
    if (method == "tools/call") return handle_tools_call(params, sources);
    if (method == "prompts/list") return handle_prompts_list();
    if (method == "prompts/get") return handle_prompts_get(params, sources);
    if (method == "resources/list") return handle_resources_list(sources);
    if (method == "resources/read") return handle_resources_read(params, sources);
    return Error("Method not found: " + method);
}

// Yields null for a value that is not an object, so look-ups can be chained on unchecked input.
// The pointer refers into the given value.
const json* lookup(const json& value, const char* key) {
    if (!value.is_object()) return nullptr;
    const auto found = value.find(key);
    return found == value.end() ? nullptr : &*found;
}

// A missing key and a value of another type look the same to the caller.
std::optional<std::string> string_at(const json& value, const char* key) {
    const json* found = lookup(value, key);
    if (!found || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

json text_item(std::string text) { return json{{"type", "text"}, {"text", std::move(text)}}; }

}  // namespace quillfen::mcp
