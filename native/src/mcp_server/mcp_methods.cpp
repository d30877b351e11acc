// The MCP methods other than "tools/call": the server description, the tool
// and prompt catalogues, the assembled prompt and the resources.

#include <algorithm>

#include "mcp_server/mcp_server.hpp"

namespace quillfen::mcp {

using nlohmann::json;

namespace {

// Sent whatever version the client asks for, since the initialize handler takes no params.
constexpr const char* kProtocolVersion = "2024-11-05";
constexpr const char* kMimeType = "text/markdown";

json property(const char* type, const char* description) {
    return json{{"type", type}, {"description", description}};
}

json tool(const char* name, const char* description, json input_schema) {
    return json{{"name", name}, {"description", description}, {"inputSchema", std::move(input_schema)}};
}

// The ids listed in "source_ids"; elements that are not strings do not count.
std::vector<std::string> listed_ids(const json& source_ids) {
    // An empty list, or one without strings, gives no ids and is not an error.
    std::vector<std::string> ids;
    for (const json& element : source_ids) {
        if (element.is_string()) ids.push_back(element.get<std::string>());
    }
    return ids;
}

}  // namespace

// In these nested braces, a list whose elements are all pairs starting with a string becomes a
// JSON object. Dropping one pair of braces can therefore turn an object into an array. The false
// flags tell the client to expect no change notifications and no resource subscriptions.
json MCPServer::handle_initialize() {
    return json{
        {"protocolVersion", kProtocolVersion},
        {"capabilities",
         {{"prompts", {{"listChanged", false}}},
          {"resources", {{"listChanged", false}, {"subscribe", false}}},
          {"tools", {{"listChanged", false}}}}},
        {"serverInfo", {{"name", "quillfen-mcp-server-core"}, {"version", "0.1.0"}}},
    };
}

json MCPServer::handle_tools_list() {
    // The 5 stands in both the description and the "default" entry, so the two must be changed
    // together.
    json max_results = property("integer", "Maximum number of results (default: 5)");
    max_results["default"] = 5;
    // The arrays are spelled out with json::array, so their kind does not depend on how the
    // library reads a brace list. A tool named here is only advertised; calls to it go through the
    // separate "tools/call" handler.
    return json{{"tools", json::array({
                              tool("search_context", "Search across all context sources",
                                   {{"type", "object"},
                                    {"properties",
                                     {{"query", property("string", "Search query")}, {"maxResults", max_results}}},
                                    {"required", json::array({"query"})}}),
                              tool("list_sources", "Get list of all available context sources",
                                   {{"type", "object"}, {"properties", json::object()}}),
                              tool("get_source", "Get full content of a specific context source by ID",
                                   {{"type", "object"},
                                    {"properties", {{"id", property("string", "Context source ID")}}},
                                    {"required", json::array({"id"})}}),
                          })}};
}

// The prompt name and its "source_ids" argument are the ones handle_prompts_get checks for, so
// renaming either here alone would advertise a prompt that cannot be fetched.
json MCPServer::handle_prompts_list() {
    const json argument = {
        {"name", "source_ids"}, {"description", "IDs of context sources to include"}, {"required", true}};
    return json{{"prompts", json::array({json{{"name", "assemble_context"},
                                              {"description", "Assemble context from multiple sources"},
                                              {"arguments", json::array({argument})}}})}};
}

// Checks go from the outside in, and the first one that fails supplies the message. Missing
// arguments, arguments that are not an object and a "source_ids" that is not an array all end in
// the same error.
MethodResult MCPServer::handle_prompts_get(const std::optional<json>& params, const std::vector<McpSource>& sources) {
    if (!params) return Error("Missing params");
    const auto name = string_at(*params, "name");
    if (!name) return Error("Missing prompt name");
    if (*name != "assemble_context") return Error("Prompt not found: " + *name);
    const json* arguments = lookup(*params, "arguments");
    const json* source_ids = arguments ? lookup(*arguments, "source_ids") : nullptr;
    if (!source_ids || !source_ids->is_array()) return Error("Missing or invalid source_ids parameter");

    const std::vector<std::string> ids = listed_ids(*source_ids);
    std::string text;
    // Walks the sources rather than the ids, so the text follows source order, repeated ids add
    // nothing and unknown ids are skipped silently. With sources A, B, C and ids C, A, A the
    // prompt holds A, then C. If nothing matches, the message is still sent, with an empty text.
    for (const McpSource& source : sources) {
        if (std::find(ids.begin(), ids.end(), source.id) == ids.end()) continue;
        text += "## " + source.name + "\n\n";
        // A source without content still contributes its heading.
        if (source.content) text += *source.content + "\n\n";
    }
    return json{{"messages", json::array({json{{"role", "user"}, {"content", text_item(std::move(text))}}})}};
}

// Sources without content are listed as well, although reading one of them gives an error.
json MCPServer::handle_resources_list(const std::vector<McpSource>& sources) {
    json resources = json::array();
    for (const McpSource& source : sources) {
        resources.push_back(json{{"uri", source_to_uri(source)},
                                 {"name", source.name},
                                 {"description", "Context source: " + std::string(type_name(source.source_type))},
                                 {"mimeType", kMimeType}});
    }
    return json{{"resources", std::move(resources)}};
}

// A URI is never taken apart: each source's URI is built anew and compared with the requested one,
// so whatever handle_resources_list gave out matches here as long as the sources are the same. If
// two sources share a URI, the first wins.
MethodResult MCPServer::handle_resources_read(const std::optional<json>& params, const std::vector<McpSource>& sources) {
    if (!params) return Error("Missing params");
    const auto uri = string_at(*params, "uri");
    if (!uri) return Error("Missing uri parameter");
    const auto found = std::find_if(sources.begin(), sources.end(),
                                    [&](const McpSource& source) { return source_to_uri(source) == *uri; });
    if (found == sources.end()) return Error("Resource not found: " + *uri);
    // Kept apart from the failure above, so the client can tell an unknown URI from a known source
    // that carries no content.
    if (!found->content) return Error("Content not available for source: " + *uri);
    return json{{"contents", json::array({json{{"uri", *uri}, {"mimeType", kMimeType}, {"text", *found->content}}})}};
}

}  // namespace quillfen::mcp
