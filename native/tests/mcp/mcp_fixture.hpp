#pragma once
// Calls the MCP functions as the bridge does and takes their answers apart.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "api/api.hpp"

namespace quillfen::mcp_test {

inline std::vector<MCPContextSource> sample_sources() {
    return {
        {"a", "Alpha Notes", "snippet", "/p/a", "Grüße aus München"},
        {"b", "Beta", "file", "/docs/b.md", "ΣΊΣΥΦΟΣ and the stone"},
        {"c", "Gamma", "directory", "/docs", std::nullopt},
        {"d", "Me", "userDetails", "", "I like tea"},
        {"e", "Epsilon", "File", "/e", "upper-case kind is a snippet"},
    };
}

// The response text of one request, which must not fail as a whole.
inline std::string respond(const std::string& request, std::vector<MCPContextSource> sources = sample_sources()) {
    auto response = api::mcp_handle_request(request, std::move(sources));
    EXPECT_TRUE(response.ok()) << request << ": " << response.error().to_text();
    return response.ok() ? *response : std::string();
}

inline std::string call(const std::string& method, const nlohmann::json& params,
                        std::vector<MCPContextSource> sources = sample_sources()) {
    nlohmann::json request = {{"jsonrpc", "2.0"}, {"id", 1}, {"method", method}};
    if (!params.is_null()) request["params"] = params;
    return respond(request.dump(), std::move(sources));
}

// The text of a tool call's one text item, or of the prompt's message.
inline std::string tool_text(const std::string& tool, const nlohmann::json& arguments,
                             std::vector<MCPContextSource> sources = sample_sources()) {
    const auto response = nlohmann::json::parse(call("tools/call", {{"name", tool}, {"arguments", arguments}},
                                                     std::move(sources)));
    EXPECT_TRUE(response.contains("result")) << response.dump();
    if (!response.contains("result")) return {};
    EXPECT_EQ(response["result"]["content"].size(), 1u);
    EXPECT_EQ(response["result"]["content"][0]["type"], "text");
    return response["result"]["content"][0]["text"].get<std::string>();
}

inline std::string error_response(const std::string& message, const std::string& id = "1") {
    return R"({"jsonrpc":"2.0","error":{"code":-32603,"message":)" + nlohmann::json(message).dump() + R"(},"id":)" +
           id + "}";
}

}  // namespace quillfen::mcp_test
