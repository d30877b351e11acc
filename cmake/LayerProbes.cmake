# add_layer_probes(TARGET_PREFIX <prefix> [NAME_PREFIX <prefix>] USED_PATTERN <regex>
#                  SOURCE_ROOT <dir> LABELS <label>... CASES <case>...)
#
# Tests that the layers hold: a library's files reach the headers of the
# folders it uses and fail to compile when they include a header of any
# other. Each case, "<folder> <header> <yes|no>", compiles one include of the
# header with the include roots and definitions of the folder's library
# (<target prefix><last part of the folder>): it passes when the header
# compiles (yes) or when it cannot be found (no). The folder the header
# belongs to is the part of its path USED_PATTERN matches; it names the test,
# layers.<name prefix><folder>_uses_<used> or ..._cannot_use_<used>. The
# header must be there under SOURCE_ROOT: a probe of a header that has gone
# proves nothing.

# layer_case_fields(<case> <variable>...) sets each variable to the case's
# word in its place.
macro(layer_case_fields layer_case)
  string(REGEX REPLACE " +" ";" layer_case_words "${layer_case}")
  set(layer_case_index 0)
  foreach(layer_case_variable ${ARGN})
    list(GET layer_case_words ${layer_case_index} ${layer_case_variable})
    math(EXPR layer_case_index "${layer_case_index} + 1")
  endforeach()
endmacro()

function(add_layer_probes)
  cmake_parse_arguments(PARSE_ARGV 0 PROBES "" "TARGET_PREFIX;NAME_PREFIX;USED_PATTERN;SOURCE_ROOT" "LABELS;CASES")
  foreach(layer_case ${PROBES_CASES})
    layer_case_fields("${layer_case}" folder header allowed)
    if(NOT EXISTS ${PROBES_SOURCE_ROOT}/${header})
      message(FATAL_ERROR "A layer probe of ${folder} includes ${header}, which is not under "
                          "${PROBES_SOURCE_ROOT}: name a header that is there")
    endif()
    string(REGEX REPLACE ".*/" "" name "${folder}")
    string(REGEX MATCH "${PROBES_USED_PATTERN}" used "${header}")
    string(REGEX REPLACE ".*/" "" used "${used}")
    set(target ${PROBES_TARGET_PREFIX}${name})
    if(allowed)
      set(test layers.${PROBES_NAME_PREFIX}${name}_uses_${used})
    else()
      set(test layers.${PROBES_NAME_PREFIX}${name}_cannot_use_${used})
    endif()
    # A headers-only library has no files of its own compiled; its headers
    # see what it passes on.
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      set(prefix INTERFACE_)
    else()
      set(prefix "")
    endif()
    set(probe ${CMAKE_CURRENT_BINARY_DIR}/layers/${test}.cpp)
    file(WRITE ${probe} "#include \"${header}\"\n")
    add_test(NAME ${test}
             COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fPIC -fsyntax-only
                     "-I$<JOIN:$<TARGET_PROPERTY:${target},${prefix}INCLUDE_DIRECTORIES>,;-I>"
                     "-D$<JOIN:$<TARGET_PROPERTY:${target},${prefix}COMPILE_DEFINITIONS>,;-D>"
                     ${probe}
             COMMAND_EXPAND_LISTS)
    if(NOT allowed)
      # Failing for want of the header, not for anything else.
      set_tests_properties(${test} PROPERTIES
        PASS_REGULAR_EXPRESSION "${header}: No such file or directory|'${header}' file not found")
    endif()
    set_tests_properties(${test} PROPERTIES LABELS "${PROBES_LABELS}")
  endforeach()
endfunction()
