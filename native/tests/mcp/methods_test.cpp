/*
 * Checks what the MCP methods answer, mostly by comparing whole response texts. The tests go
 * through the fixture's call, which builds a request with id 1 and passes it on with the given
 * sources or the sample ones. Whole texts also pin the key order: jsonrpc, then result or error,
 * then id, with sorted keys inside the result. Where a single value matters, the text is parsed
 * and indexed instead. A failing method still gives an ordinary response with an error object, so
 * call succeeds for it too.
 */
#include <gtest/gtest.h>

#include "mcp_fixture.hpp"

namespace quillfen::mcp_test {
namespace {

using nlohmann::json;

TEST(McpMethods, InitializeDescribesTheServerWhateverItIsAsked) {
    const std::string expected =
        R"({"jsonrpc":"2.0","result":{"capabilities":{"prompts":{"listChanged":false},)"
        R"("resources":{"listChanged":false,"subscribe":false},"tools":{"listChanged":false}},)"
        R"("protocolVersion":"2024-11-05","serverInfo":{"name":"quillfen-mcp-server-core","version":"0.1.0"}},"id":1})";
    // The fixture leaves params out of the request when they are null, so the three calls cover
    // absent params, an object and a plain string.
    EXPECT_EQ(call("initialize", nullptr), expected);
    // The version asked for is not negotiated: the answer keeps naming 2024-11-05, and a caller
    // has to compare it itself.
    EXPECT_EQ(call("initialize", {{"protocolVersion", "2025-06-18"}}), expected);
    EXPECT_EQ(call("initialize", "not an object"), expected);
}

TEST(McpMethods, ToolsListNamesTheThreeToolsWithSortedKeys) {
    // The piece with the x delimiter contains a closing parenthesis followed by a quote, after
    // "default: 5", which would end an ordinary raw string too early. Keep the delimiter when
    // editing that text.
    EXPECT_EQ(
        call("tools/list", nullptr),
        R"({"jsonrpc":"2.0","result":{"tools":[)"
        R"({"description":"Search across all context sources","inputSchema":{"properties":{"maxResults":{"default":5,)"
        R"x("description":"Maximum number of results (default: 5)","type":"integer"},"query":{"description":"Search query",)x"
        R"("type":"string"}},"required":["query"],"type":"object"},"name":"search_context"},)"
        R"({"description":"Get list of all available context sources","inputSchema":{"properties":{},"type":"object"},)"
        R"("name":"list_sources"},)"
        R"({"description":"Get full content of a specific context source by ID","inputSchema":{"properties":{"id":)"
        R"({"description":"Context source ID","type":"string"}},"required":["id"],"type":"object"},"name":"get_source"}]},)"
        R"("id":1})");
}

TEST(McpMethods, PromptsListNamesTheAssemblyPrompt) {
    // The prompt marks source_ids as required, and prompts/get holds to it: the failure table
    // below has calls that lack it or give it in the wrong form.
    EXPECT_EQ(call("prompts/list", nullptr),
              R"({"jsonrpc":"2.0","result":{"prompts":[{"arguments":[{"description":"IDs of context sources to include",)"
              R"("name":"source_ids","required":true}],"description":"Assemble context from multiple sources",)"
              R"("name":"assemble_context"}]},"id":1})");
}

TEST(McpMethods, PromptsGetJoinsTheListedSourcesInCacheOrder) {
    // The ids are only a filter over the sources, so the text follows the order a, c, d of the
    // samples and not the order asked for. The number 5 and the unknown "zz" are passed over
    // without an error, and the repeated "d" gives one section. Source c has no content, so its
    // heading stands alone with one blank line after it.
    EXPECT_EQ(
        call("prompts/get", {{"name", "assemble_context"}, {"arguments", {{"source_ids", {"d", 5, "c", "a", "d", "zz"}}}}}),
        R"({"jsonrpc":"2.0","result":{"messages":[{"content":{"text":)"
        R"("## Alpha Notes\n\nGrüße aus München\n\n## Gamma\n\n## Me\n\nI like tea\n\n","type":"text"},)"
        R"("role":"user"}]},"id":1})");

    // Ids need not be unique here: both sources with the id "x" get a section, where get_source
    // would answer just the first.
    std::vector<MCPContextSource> twins = {{"x", "One", "", "", "1"}, {"x", "Two", "", "", "2"}};
    EXPECT_EQ(json::parse(call("prompts/get", {{"name", "assemble_context"}, {"arguments", {{"source_ids", {"x"}}}}},
                               twins))["result"]["messages"][0]["content"]["text"],
              "## One\n\n1\n\n## Two\n\n2\n\n");
    // An empty list is a valid selection and gives an empty text, unlike a missing list, which is
    // an error. It is spelled json::array() because an empty pair of braces would not make an
    // array.
    EXPECT_EQ(json::parse(call("prompts/get", {{"name", "assemble_context"},
                                               {"arguments", {{"source_ids", json::array()}}}}))["result"]["messages"]
                                                                                                  [0]["content"]["text"],
              "");
}

TEST(McpMethods, ResourcesListHasOneEntryPerSourceEvenWhenAddressesRepeat) {
    // The address is built from a different field for each kind: the id for a snippet, the path
    // for a file or directory, and neither for user details, so "/ignored" must not show up.
    std::vector<MCPContextSource> sources = {{"a", "A", "snippet", "", "x"},
                                             {"f1", "F1", "file", "/same", "first"},
                                             {"f2", "F2", "file", "/same", "second"},
                                             {"dir", "D", "directory", "/d ir/", std::nullopt},
                                             {"u1", "U", "userDetails", "/ignored", "me"}};
    EXPECT_EQ(call("resources/list", nullptr, sources),
              R"({"jsonrpc":"2.0","result":{"resources":[)"
              R"({"description":"Context source: Snippet","mimeType":"text/markdown","name":"A","uri":"context://snippet/a"},)"
              R"({"description":"Context source: File","mimeType":"text/markdown","name":"F1","uri":"context://file//same"},)"
              R"({"description":"Context source: File","mimeType":"text/markdown","name":"F2","uri":"context://file//same"},)"
              R"({"description":"Context source: Directory","mimeType":"text/markdown","name":"D",)"
              R"("uri":"context://directory//d ir/"},)"
              R"({"description":"Context source: UserDetails","mimeType":"text/markdown","name":"U",)"
              R"("uri":"context://user-details"}]},"id":1})");
    // Without sources the list is present and empty, so a client can read resources without
    // checking for the key.
    EXPECT_EQ(call("resources/list", nullptr, {}), R"({"jsonrpc":"2.0","result":{"resources":[]},"id":1})");
}

TEST(McpMethods, ResourcesReadAnswersTheFirstSourceAtTheAddress) {
    std::vector<MCPContextSource> sources = {{"f1", "F1", "file", "/same", "first"},
                                             {"f2", "F2", "file", "/same", "second"},
                                             {"u", "U", "userDetails", "", "me"}};
    // f1 and f2 share this address and the first in the list wins. The content of f2 cannot be
    // read by address, only by its id through get_source.
    EXPECT_EQ(call("resources/read", {{"uri", "context://file//same"}}, sources),
              R"({"jsonrpc":"2.0","result":{"contents":[{"mimeType":"text/markdown","text":"first",)"
              R"("uri":"context://file//same"}]},"id":1})");
    // The address for user details is the bare kind, with no id or path after it.
    EXPECT_EQ(json::parse(call("resources/read", {{"uri", "context://user-details"}}, sources))["result"]["contents"][0]
                                                                                                ["text"],
              "me");
}

TEST(McpMethods, EveryMethodFailureAnswersTheInternalErrorWithItsOwnMessage) {
    // Names an existing prompt but has no arguments, so the failure comes from the missing
    // source_ids and not from the name.
    const json search = {{"name", "assemble_context"}};
    const std::vector<std::tuple<std::string, json, std::string>> cases = {
        {"tools/call", nullptr, "Missing params"},
        {"tools/call", {{"arguments", json::object()}}, "Missing tool name"},
        {"tools/call", {{"name", 3}}, "Missing tool name"},
        {"tools/call", {{"name", "Search_Context"}}, "Tool not found: Search_Context"},
        {"tools/call", {{"name", "search_context"}}, "Missing query parameter"},
        {"tools/call", {{"name", "search_context"}, {"arguments", "text"}}, "Missing query parameter"},
        {"tools/call", {{"name", "get_source"}, {"arguments", {{"id", 1}}}}, "Missing id parameter"},
        {"tools/call", {{"name", "get_source"}, {"arguments", "a"}}, "Missing id parameter"},
        {"tools/call", {{"name", "get_source"}, {"arguments", {{"id", "zz"}}}}, "Source not found: zz"},
        {"tools/call", {{"name", "get_source"}, {"arguments", {{"id", "c"}}}}, "Content not available"},
        {"prompts/get", nullptr, "Missing params"},
        {"prompts/get", {{"name", nullptr}}, "Missing prompt name"},
        {"prompts/get", {{"name", "other"}}, "Prompt not found: other"},
        {"prompts/get", search, "Missing or invalid source_ids parameter"},
        {"prompts/get", {{"name", "assemble_context"}, {"source_ids", {"a"}}}, "Missing or invalid source_ids parameter"},
        {"prompts/get", {{"name", "assemble_context"}, {"arguments", {{"source_ids", "a"}}}},
         "Missing or invalid source_ids parameter"},
        {"resources/read", nullptr, "Missing params"},
        {"resources/read", {{"uri", 1}}, "Missing uri parameter"},
        {"resources/read", {{"uri", "context://snippet/A"}}, "Resource not found: context://snippet/A"},
        {"resources/read", {{"uri", "context://user-details/"}}, "Resource not found: context://user-details/"},
        {"resources/read", {{"uri", "context://directory//docs"}},
         "Content not available for source: context://directory//docs"},
    };
    for (const auto& [method, params, message] : cases) {
        // The expected text has the code -32603 in each row, so a client can tell these failures
        // apart only by the message.
        EXPECT_EQ(call(method, params), error_response(message)) << method << " " << params.dump();
    }
}

}  // namespace
}  // namespace quillfen::mcp_test
