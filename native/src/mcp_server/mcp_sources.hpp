#pragma once
// The context sources an MCP request answers over, as the handler reads them.

#include <optional>
#include <string>
#include <string_view>

#include "api/records.hpp"

namespace quillfen::mcp {

enum class McpSourceType { Snippet, File, Directory, UserDetails };

struct McpSource {
    std::string id;
    std::string name;
    std::string path;
    std::optional<std::string> content;
    McpSourceType source_type = McpSourceType::Snippet;
};

// The kind is matched exactly: "file", "directory", "userDetails"; any other
// text is a snippet.
McpSource to_mcp_source(MCPContextSource source);

// "Snippet", "File", "Directory" or "UserDetails".
std::string_view type_name(McpSourceType type);

// The source's resource address; the id or path is appended as it is.
std::string source_to_uri(const McpSource& source);

}  // namespace quillfen::mcp
