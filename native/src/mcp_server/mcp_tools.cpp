// "tools/call" and its three tools over the request's sources.

#include <string.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "mcp_server/mcp_server.hpp"
#include "mcp_server/mcp_text.hpp"

namespace quillfen::mcp {

using nlohmann::json;

namespace {

constexpr uint64_t kDefaultMaxResults = 5;
constexpr size_t kSnippetCharacters = 200;

// A whole number from 0 up to the largest signed 64-bit value; anything else
// (missing, not a number, a fraction or exponent, too large, negative) gives
// the default.
uint64_t max_results(const json& arguments) {
    const json* value = lookup(arguments, "maxResults");
    // The JSON library keeps fractions and negative integers as other number kinds, so 5.0 and -1
    // both fall back to 5 here.
    if (!value || !value->is_number_unsigned()) return kDefaultMaxResults;
    const auto limit = value->get<uint64_t>();
    return limit <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? limit : kDefaultMaxResults;
}

json text_content(std::string text) { return json{{"content", json::array({text_item(std::move(text))})}}; }

}  // namespace

// Picks the tool by exact name. Missing arguments become an empty object, so list_sources works
// without them and the other tools answer with their own message about the parameter they lack.
MethodResult MCPServer::handle_tools_call(const std::optional<json>& params, const std::vector<McpSource>& sources) {
    if (!params) return Error("Missing params");
    const auto name = string_at(*params, "name");
    if (!name) return Error("Missing tool name");
    const json* given = lookup(*params, "arguments");
    const json arguments = given ? *given : json::object();
    if (*name == "search_context") return tool_search_context(arguments, sources);
    if (*name == "list_sources") return tool_list_sources(sources);
    if (*name == "get_source") return tool_get_source(arguments, sources);
    return Error("Tool not found: " + *name);
}

// Looks for the query as one substring, ignoring case, in each source's name and content. Results
// keep the order of the sources; there is no ranking.
MethodResult MCPServer::tool_search_context(const json& arguments, const std::vector<McpSource>& sources) {
    const auto query = string_at(arguments, "query");
    if (!query) return Error("Missing query parameter");
    const uint64_t limit = max_results(arguments);
    // An empty query is found in every source, so it returns the first ones up to the limit.
    const std::string needle = lower_case(*query);

    json results = json::array();
    for (const McpSource& source : sources) {
        // Checked before the source is examined, so a maxResults of 0 gives an empty list and no
        // text is lowered once the limit is reached.
        if (results.size() >= limit) break;
        // The joining space lets a match run from name into content: "plan b" finds a source named
        // "Plan" whose content starts with "B". A source without content can still match by its
        // name.
        const std::string haystack = lower_case(source.name + " " + source.content.value_or(""));
        // glibc's memmem (the two-way algorithm) is linear in the source's
        // length whatever the query; a plain scan can cost the query's length
        // at every position of the source.
        if (!::memmem(haystack.data(), haystack.size(), needle.data(), needle.size())) continue;
        // The snippet is the start of the content, not the surroundings of the match, so it need
        // not contain the query.
        results.push_back(json{{"id", source.id},
                               {"name", source.name},
                               {"snippet", first_characters(source.content.value_or(""), kSnippetCharacters)},
                               {"uri", source_to_uri(source)}});
    }
    return text_content(json{{"results", std::move(results)}}.dump(2));
}

MethodResult MCPServer::tool_list_sources(const std::vector<McpSource>& sources) {
    json listed = json::array();
    for (const McpSource& source : sources) {
        listed.push_back(json{{"id", source.id},
                               {"name", source.name},
                               {"type", type_name(source.source_type)},
                               {"uri", source_to_uri(source)}});
    }
    // The list travels as JSON text inside a text item, not as nested JSON. Sources without
    // content are listed too, although get_source fails for them.
    return text_content(json{{"sources", std::move(listed)}}.dump(2));
}

MethodResult MCPServer::tool_get_source(const json& arguments, const std::vector<McpSource>& sources) {
    const auto id = string_at(arguments, "id");
    if (!id) return Error("Missing id parameter");
    // Ids are compared exactly, and the first source wins when two share an id.
    const auto found =
        std::find_if(sources.begin(), sources.end(), [&](const McpSource& source) { return source.id == *id; });
    if (found == sources.end()) return Error("Source not found: " + *id);
    // Only absent content fails; content that is present but empty is returned as an empty text.
    if (!found->content) return Error("Content not available");
    return text_content(*found->content);
}

}  // namespace quillfen::mcp
