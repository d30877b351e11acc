/*
 * Turns request text into a checked request record and a response record back into text. Both the
 * object and the array form of a request are reduced to four pointers and judged by the same field
 * checks. Responses are joined by hand around serialised values, which keeps the envelope's key
 * order.
 */
#include "mcp_server/json_rpc.hpp"

#include "common/json_reader.hpp"

namespace quillfen::mcp {

namespace {

using nlohmann::json;

std::optional<json> present(const json& value) {
    if (value.is_null()) return std::nullopt;
    return value;
}

// A null pointer means the field is missing, which differs from a JSON null: a null "jsonrpc"
// passes as absent, but a null "method" is refused as not a string.
Result<JsonRpcRequest> from_fields(const json* jsonrpc, const json* method, const json* params, const json* id) {
    JsonRpcRequest request;
    if (jsonrpc && !jsonrpc->is_null()) {
        if (!jsonrpc->is_string()) return Error("\"jsonrpc\" is not a string");
        request.jsonrpc = jsonrpc->get<std::string>();
    }
    if (!method) return Error("missing field \"method\"");
    if (!method->is_string()) return Error("\"method\" is not a string");
    request.method = method->get<std::string>();
    if (params) request.params = present(*params);
    if (id) request.id = present(*id);
    return request;
}

// The pointer refers into the object and is valid only while that object lives unchanged.
const json* member(const json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// Strings passed here convert to a JSON value first, so they come out quoted and escaped.
std::string dump(const json& value) { return value.dump(); }

}  // namespace

Result<JsonRpcRequest> read_request(std::string_view text) {
    auto value = json_reader::read(text);
    if (!value) return std::move(value).error();
    if (value->is_object()) {
        return from_fields(member(*value, "jsonrpc"), member(*value, "method"), member(*value, "params"),
                           member(*value, "id"));
    }
    if (value->is_array()) {
        // Unused places must be filled with null: ["2.0", "tools/list", null, 1] is accepted, the
        // same list without the null is not.
        if (value->size() != 4) return Error("a request array must hold exactly four elements");
        return from_fields(&(*value)[0], &(*value)[1], &(*value)[2], &(*value)[3]);
    }
    return Error("a request must be an object or an array");
}

// Result and error are written independently, so the caller must set just one. Serialising throws
// on a string that is not valid UTF-8, which becomes an error value here.
Result<std::string> write_response(const JsonRpcResponse& response) {
    try {
        std::string text = "{\"jsonrpc\":" + dump(response.jsonrpc);
        if (response.result) text += ",\"result\":" + dump(*response.result);
        if (response.error) {
            text += ",\"error\":{\"code\":" + std::to_string(response.error->code) +
                    ",\"message\":" + dump(response.error->message) + "}";
        }
        text += ",\"id\":" + dump(response.id) + "}";
        return text;
    } catch (const json::exception& failure) {
        return Error(failure.what());
    }
}

}  // namespace quillfen::mcp
