# The layers hold: a module's files reach the headers of the modules it uses
# and fail to compile when they include a header of any other. Each case
# compiles one include with a module's own include roots and definitions.
set(QUILLFEN_LAYER_CASES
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

foreach(layer_case ${QUILLFEN_LAYER_CASES})
  string(REGEX REPLACE " +" ";" layer_case "${layer_case}")
  list(GET layer_case 0 module)
  list(GET layer_case 1 header)
  list(GET layer_case 2 allowed)
  string(REGEX REPLACE "/.*" "" used "${header}")
  set(target native_${module})
  # A headers-only module has no files of its own compiled; its headers see
  # what it passes on.
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(prefix INTERFACE_)
  else()
    set(prefix "")
  endif()
  if(allowed)
    set(name layers.${module}_uses_${used})
  else()
    set(name layers.${module}_cannot_use_${used})
  endif()
  set(probe ${CMAKE_CURRENT_BINARY_DIR}/layers/${module}_${used}.cpp)
  file(WRITE ${probe} "#include \"${header}\"\n")
  add_test(NAME ${name}
           COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only
                   "-I$<JOIN:$<TARGET_PROPERTY:${target},${prefix}INCLUDE_DIRECTORIES>,;-I>"
                   "-D$<JOIN:$<TARGET_PROPERTY:${target},${prefix}COMPILE_DEFINITIONS>,;-D>"
                   ${probe}
           COMMAND_EXPAND_LISTS)
  if(NOT allowed)
    # Failing for want of the header, not for anything else.
    set_tests_properties(${name} PROPERTIES
      PASS_REGULAR_EXPRESSION "${header}: No such file or directory|'${header}' file not found")
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "native;layers")
endforeach()
