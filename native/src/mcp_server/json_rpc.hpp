#pragma once
// JSON-RPC 2.0 envelopes: reading one request text, writing one response.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/error.hpp"

namespace quillfen::mcp {

struct JsonRpcRequest {
    std::optional<std::string> jsonrpc;  // read, never used
    std::string method;
    std::optional<nlohmann::json> params;
    std::optional<nlohmann::json> id;
};

// The one code every failure answers with.
inline constexpr int32_t kInternalErrorCode = -32603;

struct JsonRpcError {
    int32_t code = kInternalErrorCode;
    std::string message;
};

struct JsonRpcResponse {
    std::string jsonrpc = "2.0";
    std::optional<nlohmann::json> result;
    std::optional<JsonRpcError> error;
    nlohmann::json id;
};

// An object with a string "method" (and optional "jsonrpc", "params", "id"),
// or an array of exactly those four in that order; a JSON null counts as
// absent. The error is the reader's own message.
Result<JsonRpcRequest> read_request(std::string_view text);

// Compact, with the envelope's keys in record order: "jsonrpc", then "result"
// or "error" ("code", "message"), then "id"; the values' objects sorted by key.
Result<std::string> write_response(const JsonRpcResponse& response);

}  // namespace quillfen::mcp
