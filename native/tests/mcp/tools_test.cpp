/*
 * Checks the results of the three tools, called through tools/call with the fixture's tool_text,
 * which takes the single text item out of the response. For search_context and list_sources that
 * text is itself JSON, indented by two spaces, so the tests either compare it whole or parse it a
 * second time. For get_source it is the source's content as it stands.
 */
#include <gtest/gtest.h>

#include "mcp_fixture.hpp"

namespace quillfen::mcp_test {
namespace {

using nlohmann::json;

// The ids of a search's findings, in order.
std::vector<std::string> found_ids(const json& arguments, std::vector<MCPContextSource> sources = sample_sources()) {
    // The parsed value is const, so "results" has to be present: indexing a const json value with
    // a missing key is not allowed.
    const json found = json::parse(tool_text("search_context", arguments, std::move(sources)));
    std::vector<std::string> ids;
    for (const auto& finding : found["results"]) {
        ids.push_back(finding["id"].get<std::string>());
    }
    return ids;
}

TEST(SearchTool, WritesItsFindingsAsPrettyJson) {
    // The query matches in another case, while the snippet keeps the content's own spelling.
    EXPECT_EQ(tool_text("search_context", {{"query", "MÜNCHEN"}}),
              "{\n"
              "  \"results\": [\n"
              "    {\n"
              "      \"id\": \"a\",\n"
              "      \"name\": \"Alpha Notes\",\n"
              "      \"snippet\": \"Grüße aus München\",\n"
              "      \"uri\": \"context://snippet/a\"\n"
              "    }\n"
              "  ]\n"
              "}");
    EXPECT_EQ(tool_text("search_context", {{"query", "nothing like it"}}), "{\n  \"results\": []\n}");
}

TEST(SearchTool, MatchesCaseInsensitivelyAcrossNameAndContent) {
    // The query ends in the final sigma ς where the content has a capital Σ, so turning every Σ
    // into σ would miss this match.
    EXPECT_EQ(found_ids({{"query", "σίσυφος"}}), std::vector<std::string>{"b"});
    // Lower-casing turns SS into ss and not into ß, so GRÜSSE does not find Grüße.
    EXPECT_EQ(found_ids({{"query", "NOTES GRÜSSE"}}), std::vector<std::string>{});
    // Name and content are searched as one text with a space between them, here "Alpha Notes Grüße
    // aus München", so a query may span both.
    EXPECT_EQ(found_ids({{"query", "notes grüße"}}), std::vector<std::string>{"a"});
    // The joining space is there even when a source has no content, and the query is not trimmed,
    // so "gamma " matches.
    EXPECT_EQ(found_ids({{"query", "gamma "}}), std::vector<std::string>{"c"});
    EXPECT_EQ(found_ids({{"query", " i like"}}), std::vector<std::string>{"d"});
}

TEST(SearchTool, LimitsTheFindingsByMaxResults) {
    std::vector<MCPContextSource> many;
    for (int i = 0; i < 8; ++i) many.push_back({std::to_string(i), "n", "", "", "c"});
    // Only whole numbers from 0 up to the largest signed 64-bit value count as a limit. The
    // others, 2.0, "2", -1 and 2^63, fall back to 5, as does a missing limit. A limit of 0 is
    // taken at its word, and a large one gives all 8 sources.
    const std::vector<std::pair<json, size_t>> limits = {
        {json(), 5},          {json(0), 0},     {json(2), 2},   {json(7), 7},
        {json(100), 8},       {json(2.0), 5},   {json("2"), 5}, {json(-1), 5},
        {json(9223372036854775807ll), 8},       {json(9223372036854775808ull), 5},
    };
    for (const auto& [limit, count] : limits) {
        // An empty query matches every source, which leaves the limit as the only thing that
        // decides the count.
        json arguments = {{"query", ""}};
        if (!limit.is_null()) arguments["maxResults"] = limit;
        EXPECT_EQ(found_ids(arguments, many).size(), count) << limit.dump();
    }
}

TEST(SearchTool, CutsTheSnippetAtTwoHundredCharacters) {
    // The letter takes two bytes in UTF-8, so 250 of them are 500 bytes and a cut after 200
    // characters leaves 400. A cut counted in bytes would give 200.
    std::string content;
    for (int i = 0; i < 250; ++i) content += "é";
    const json results = json::parse(tool_text("search_context", {{"query", ""}}, {{"x", "n", "", "", content}}));
    const std::string snippet = results["results"][0]["snippet"];
    EXPECT_EQ(snippet.size(), 400u);
    // The snippet is a plain beginning of the content, with no ellipsis added.
    EXPECT_EQ(content.rfind(snippet, 0), 0u);
    EXPECT_EQ(json::parse(tool_text("search_context", {{"query", "gamma"}}))["results"][0]["snippet"], "");
}

TEST(ListSourcesTool, ListsEverySourceWithItsKindAndAddress) {
    // The arguments are a string and not an object, which this tool accepts. The kind "File" does
    // not match "file" and counts as a snippet, so its address uses the id "e" and not the path
    // "/e".
    EXPECT_EQ(tool_text("list_sources", "ignored", {{"c", "Gamma", "directory", "/docs", std::nullopt},
                                                    {"e", "Epsilon", "File", "/e", "x"}}),
              "{\n"
              "  \"sources\": [\n"
              "    {\n"
              "      \"id\": \"c\",\n"
              "      \"name\": \"Gamma\",\n"
              "      \"type\": \"Directory\",\n"
              "      \"uri\": \"context://directory//docs\"\n"
              "    },\n"
              "    {\n"
              "      \"id\": \"e\",\n"
              "      \"name\": \"Epsilon\",\n"
              "      \"type\": \"Snippet\",\n"
              "      \"uri\": \"context://snippet/e\"\n"
              "    }\n"
              "  ]\n"
              "}");
    EXPECT_EQ(tool_text("list_sources", json::object(), {}), "{\n  \"sources\": []\n}");
}

TEST(GetSourceTool, AnswersTheFirstSourcesContentUnchanged) {
    // The first content looks like JSON and ends in a newline, so parsing, reformatting or
    // trimming it would show.
    std::vector<MCPContextSource> twins = {{"x", "One", "", "", "{\"not\": \"json\"}\n"}, {"x", "Two", "", "", "2"}};
    EXPECT_EQ(tool_text("get_source", {{"id", "x"}, {"extra", true}}, twins), "{\"not\": \"json\"}\n");
}

}  // namespace
}  // namespace quillfen::mcp_test
