// The three functions as callers see them: the sources of each request,
// batches and the bridge's encoding.

#include <gtest/gtest.h>

#include "bridge/wire_writer.hpp"
#include "mcp_fixture.hpp"
#include "mcp_server/mcp_server.hpp"
#include "native_library.hpp"
#include "result_messages.hpp"

namespace quillfen::mcp_test {
namespace {

using nlohmann::json;

// A request without params whose result has one entry per source, so the number of entries tells
// which sources an answer was made from.
const std::string kListResources = R"({"jsonrpc":"2.0","id":1,"method":"resources/list"})";

// An error response also counts as 0: indexing the parsed value adds the missing keys as null, and
// null has size 0.
size_t resource_count(const std::string& response) { return json::parse(response)["result"]["resources"].size(); }

TEST(McpCalls, EachRequestAnswersOverItsOwnSources) {
    EXPECT_EQ(resource_count(respond(kListResources)), 5u);
    EXPECT_EQ(resource_count(respond(kListResources, {})), 0u);
}

TEST(McpCalls, TheHandlerKeepsNoSourcesBetweenRequests) {
    std::vector<mcp::McpSource> sources;
    for (auto& source : sample_sources()) sources.push_back(mcp::to_mcp_source(std::move(source)));
    const mcp::MCPServer server{};

    auto with_sources = server.handle_request(kListResources, sources);
    ASSERT_TRUE(with_sources.ok());
    EXPECT_EQ(resource_count(*with_sources), 5u);
    // A request cut off in the middle sits between the two good ones, so the count of 0 below also
    // shows that a failed parse leaves no sources behind.
    EXPECT_FALSE(server.handle_request("{\"method\":", sources).ok());
    auto without_sources = server.handle_request(kListResources, {});
    ASSERT_TRUE(without_sources.ok());
    EXPECT_EQ(resource_count(*without_sources), 0u);
}

TEST(McpCalls, AnEmptyBatchAnswersAnEmptyList) {
    auto batch = api::mcp_batch_requests({}, sample_sources());
    ASSERT_TRUE(batch.ok());
    EXPECT_TRUE(batch->empty());
}

TEST(McpCalls, ABatchAnswersInOrderAndAFailedMethodDoesNotStopIt) {
    // These requests carry no jsonrpc field and are answered all the same. The unknown method in
    // second place becomes an error response in its own slot, and the third request still runs.
    auto responses = api::mcp_batch_requests(
        {R"({"id":1,"method":"resources/list"})", R"({"id":2,"method":"nope"})",
         R"({"id":3,"method":"tools/call","params":{"name":"get_source","arguments":{"id":"d"}}})"},
        sample_sources());
    ASSERT_TRUE(responses.ok());
    ASSERT_EQ(responses->size(), 3u);
    EXPECT_EQ(resource_count((*responses)[0]), 5u);
    EXPECT_EQ((*responses)[1], error_response("Method not found: nope", "2"));
    EXPECT_EQ((*responses)[2],
              R"({"jsonrpc":"2.0","result":{"content":[{"text":"I like tea","type":"text"}]},"id":3})");
}

TEST(McpCalls, ABatchWithAnUnreadableRequestFailsAsAWhole) {
    // The unreadable text stands between a request that would succeed and one that would get an
    // error response. The caller gets neither of those, only the one error for the whole batch.
    auto responses =
        api::mcp_batch_requests({kListResources, "not json", R"({"id":3,"method":"nope"})"}, sample_sources());
    ASSERT_FALSE(responses.ok());
    EXPECT_EQ(responses.error().message(), "Failed to parse JSON-RPC request");
}

TEST(McpCalls, InitAnswersAndChangesNothing) { EXPECT_EQ(api::mcp_init(), "MCP server initialized"); }

TEST(McpCalls, ARequestThroughTheBridgeAnswersItsTextOrTheErrorChain) {
    const auto& library = testing::NativeLibrary::get();
    const auto request = [&](const std::string& text) {
        // The arguments are written in the order of the call's parameters: the request text first,
        // then the list of sources.
        wire::Writer args;
        args.text(text);
        args.list(sample_sources(), [&](const MCPContextSource& source) { args.record(source); });
        return library.sync(QUILLFEN_FUNCTION_mcp_handle_request, args.take());
    };

    const testing::Bytes answer = request(R"({"id":"q","method":"tools/call","params":{"name":"get_source",)"
                                          R"("arguments":{"id":"a"}}})");
    EXPECT_EQ(testing::result_text(answer, 0),
              R"({"jsonrpc":"2.0","result":{"content":[{"text":"Grüße aus München","type":"text"}]},"id":"q"})");

    // An empty array is valid JSON but no request object, so it fails like broken text and does
    // not become a JSON-RPC error response.
    const testing::Bytes failure = request("[]");
    // Finding the text at position 0 means the answer starts with it. The cause that follows is
    // left open.
    EXPECT_EQ(testing::result_text(failure, 1).rfind("Failed to parse JSON-RPC request\n\nCaused by:\n    ", 0), 0u);
}

}  // namespace
}  // namespace quillfen::mcp_test
