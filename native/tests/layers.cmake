# The layers hold: a module's files reach the headers of the modules it uses
# and fail to compile when they include a header of any other.
include(${CMAKE_SOURCE_DIR}/cmake/LayerProbes.cmake)
add_layer_probes(TARGET_PREFIX native_ USED_PATTERN "^[^/]+" SOURCE_ROOT ${CMAKE_SOURCE_DIR}/native/src
                 LABELS native layers CASES
  # module            header                                  allowed
  "common             api/records.hpp                         no"
  "api                bridge/port_stream_sink.hpp             no"
  "embedding          context_router/router.hpp               no"
  "mcp_server         ollama/ollama_client.hpp                no"
  "ollama             context_router/router.hpp               no"
  "context_router     embedding/engine_slot.hpp               yes"
  "context_router     smart_generation/smart_selection.hpp    no"
  "smart_generation   context_router/router.hpp               yes"
  "smart_generation   ollama/ollama_client.hpp                yes"
  # What a module uses privately does not pass on to its users.
  "smart_generation   embedding/engine_slot.hpp               no")
