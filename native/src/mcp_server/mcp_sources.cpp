/*
 * Turns the API's context source records into the form the MCP handler works on, and derives each
 * source's printed kind and resource address. The kind is settled from text once, during
 * conversion. The other functions switch on the resulting enum, so a new kind needs a case in
 * both.
 */
#include "mcp_server/mcp_sources.hpp"

namespace quillfen::mcp {

namespace {

McpSourceType type_of(const std::string& text) {
    if (text == "file") return McpSourceType::File;
    if (text == "directory") return McpSourceType::Directory;
    if (text == "userDetails") return McpSourceType::UserDetails;
    return McpSourceType::Snippet;
}

}  // namespace

McpSource to_mcp_source(MCPContextSource source) {
    const McpSourceType type = type_of(source.source_type);
    return McpSource{std::move(source.id), std::move(source.name), std::move(source.path),
                           std::move(source.content), type};
}

std::string_view type_name(McpSourceType type) {
    switch (type) {
        case McpSourceType::Snippet: return "Snippet";
        case McpSourceType::File: return "File";
        case McpSourceType::Directory: return "Directory";
        case McpSourceType::UserDetails: return "UserDetails";
    }
    return "Snippet";
}

std::string source_to_uri(const McpSource& source) {
    switch (source.source_type) {
        case McpSourceType::Snippet: return "context://snippet/" + source.id;
        case McpSourceType::File: return "context://file/" + source.path;
        case McpSourceType::Directory: return "context://directory/" + source.path;
        case McpSourceType::UserDetails: return "context://user-details";
    }
    return "context://snippet/" + source.id;
}

}  // namespace quillfen::mcp
