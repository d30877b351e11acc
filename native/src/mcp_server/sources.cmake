# The MCP request handler.
list(APPEND QUILLFEN_CORE_SOURCES
  src/mcp_server/json_rpc.hpp src/mcp_server/json_rpc.cpp
  src/mcp_server/mcp_api.cpp
  src/mcp_server/mcp_methods.cpp
  src/mcp_server/mcp_server.hpp src/mcp_server/mcp_server.cpp
  src/mcp_server/mcp_sources.hpp src/mcp_server/mcp_sources.cpp
  src/mcp_server/mcp_text.hpp src/mcp_server/mcp_text.cpp
  src/mcp_server/mcp_tools.cpp)
