/*
 * Feeds hand-written JSON-RPC requests to the MCP request handler and compares the answers as
 * exact text. Two outcomes are kept apart: a readable request that cannot be served still gets a
 * response with an error and its id, while an unreadable one makes the handler itself fail and
 * yields no response. Most tests of the first kind call an unknown method, because its error
 * answer needs no further set-up. error_response writes the id 1 unless another is given, so the
 * requests compared with its short form carry that id.
 */
#include <gtest/gtest.h>

#include "mcp_fixture.hpp"

namespace quillfen::mcp_test {
namespace {

TEST(JsonRpc, TheIdComesBackAsItWasSent) {
    // Each member text ends in a comma, because it is placed in front of the method. Integers
    // survive up to both 64-bit limits, 1e2 is read as a floating-point number and written as
    // 100.0, object keys come back sorted, and a missing id is answered as null.
    const std::vector<std::pair<std::string, std::string>> ids = {
        {R"("id":"req-1",)", R"("req-1")"},  {R"("id":7,)", "7"},
        {R"("id":-9223372036854775808,)", "-9223372036854775808"},
        {R"("id":18446744073709551615,)", "18446744073709551615"},
        {R"("id":1e2,)", "100.0"},           {R"("id":2.5,)", "2.5"},
        {R"("id":null,)", "null"},           {"", "null"},
        {R"("id":{"b":1,"a":[true]},)", R"({"a":[true],"b":1})"},
    };
    for (const auto& [member, written] : ids) {
        EXPECT_EQ(respond(R"({"jsonrpc":"2.0",)" + member + R"("method":"nope"})"),
                  error_response("Method not found: nope", written))
            << member;
    }
}

TEST(JsonRpc, AnyOrNoVersionIsAnsweredAsTwoPointZero) {
    // An old, a missing and a null version are all accepted. A version that is not text is a
    // different matter and makes the request unreadable, as in the list of unreadable requests
    // below.
    for (const std::string version : {R"("jsonrpc":"1.0",)", "", R"("jsonrpc":null,)"}) {
        EXPECT_EQ(respond("{" + version + R"("method":"x","id":1})"), error_response("Method not found: x")) << version;
    }
}

TEST(JsonRpc, MethodNamesAreMatchedExactly) {
    for (const std::string method : {"Initialize", "tools/List", "notifications/initialized", "", "ping"}) {
        EXPECT_EQ(respond(nlohmann::json{{"id", 1}, {"method", method}}.dump()),
                  error_response("Method not found: " + method));
    }
}

TEST(JsonRpc, ARequestMayBeAnArrayOfItsFourFields) {
    // The order is version, method, params, id. A null in the params place counts as missing,
    // which the tools/call request shows.
    EXPECT_EQ(respond(R"(["2.0","nope",null,"x"])"), error_response("Method not found: nope", R"("x")"));
    EXPECT_EQ(respond(R"([null,"tools/call",null,3])"), error_response("Missing params", "3"));
}

TEST(JsonRpc, UnreadableRequestsFailAsAWhole) {
    // Besides broken syntax, the list covers trailing data, a missing or wrongly typed method,
    // arrays with three or five elements, batches, invalid UTF-8, and repeated keys, even when
    // they are nested inside params.
    const std::vector<std::string> requests = {
        "",
        "not json",
        R"({"method":"initialize")",
        R"({"method":"initialize"} {})",
        R"("initialize")",
        "42",
        "null",
        R"({"id":1})",
        R"({"method":5,"id":1})",
        R"({"method":null,"id":1})",
        R"({"jsonrpc":2,"method":"initialize"})",
        R"({"method":"initialize","method":"tools/list"})",
        R"({"method":"initialize","id":1,"id":2})",
        R"({"method":"initialize","params":{"a":1,"a":2}})",
        R"([{"jsonrpc":"2.0","method":"initialize","id":1}])",
        R"(["2.0","initialize",null])",
        R"(["2.0","initialize",null,1,5])",
        R"([1,"initialize",null,1])",
        "{\"method\":\"initialize\",\"id\":\"\xFF\"}",
    };
    for (const auto& request : requests) {
        auto response = api::mcp_handle_request(request, sample_sources());
        ASSERT_FALSE(response.ok()) << request;
        EXPECT_EQ(response.error().message(), "Failed to parse JSON-RPC request") << request;
        // Two entries: the general message and a single cause beneath it.
        EXPECT_EQ(response.error().chain().size(), 2u) << request;
    }
}

TEST(JsonRpc, NestingIsLimitedSoADeepIdCannotExhaustTheStack) {
    // The brackets sit inside the request object, which is a level itself: 127 of them make 128
    // levels and pass, while 128 make 129 and are refused.
    const auto nested = [](size_t depth) {
        return R"({"method":"x","id":)" + std::string(depth, '[') + std::string(depth, ']') + "}";
    };
    EXPECT_TRUE(api::mcp_handle_request(nested(127), {}).ok());
    for (size_t depth : {128u, 100000u, 1000000u}) {
        auto response = api::mcp_handle_request(nested(depth), {});
        ASSERT_FALSE(response.ok()) << depth;
        EXPECT_EQ(response.error().message(), "Failed to parse JSON-RPC request");
    }
}

TEST(JsonRpc, StringsEscapeOnlyQuotesBackslashesAndControlCharacters) {
    // The slash, the 0x7f character and the non-ASCII letters must come back unescaped. The
    // expected text leaves the raw literal for its last part, since \x7f would not be interpreted
    // inside one.
    const std::string method = "a\"b\\c/d\x01\x1f\b\f\n\r\t\x7f é🙂";
    EXPECT_EQ(respond(nlohmann::json{{"method", method}}.dump()),
              R"({"jsonrpc":"2.0","error":{"code":-32603,"message":"Method not found: a\"b\\c/d\u0001\u001f\b\f\n\r\t)"
              "\x7f é🙂\"},\"id\":null}");
}

}  // namespace
}  // namespace quillfen::mcp_test
