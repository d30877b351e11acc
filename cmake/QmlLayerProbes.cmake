# add_qml_layer_probes(NAME_PREFIX <prefix> SOURCE_ROOT <dir> LABELS <label>... CASES <case>...)
#
# Tests that the layers hold for QML as they do for C++ includes
# (LayerProbes.cmake): a library's QML reaches the QML modules of the folders
# it uses and fails qmllint when it imports the module of any other. Each
# case, "<folder> <used folder> <type> <yes|no>", lints one QML file that
# imports the used folder's module and declares a property of one of its
# types, with the import roots the folder's own QML is linted and compiled
# with (add_brevantis_qml_module); it passes when the file is clean (yes) or
# when the module cannot be found (no). A folder is the library ui_<last part
# of the folder>, "app" the application's module. The type must be one of the
# used folder's QML files under SOURCE_ROOT: a probe of a type that has gone
# proves nothing. The tests are layers.qml_<name prefix><folder>_uses_<used>
# and ..._cannot_use_<used>.
include(${CMAKE_CURRENT_LIST_DIR}/LayerProbes.cmake)

function(brevantis_qml_layer_target folder out)
  if(folder STREQUAL "app")
    set(${out} App PARENT_SCOPE)
  else()
    string(REGEX REPLACE ".*/" "" name ${folder})
    set(${out} ui_${name} PARENT_SCOPE)
  endif()
endfunction()

function(add_qml_layer_probes)
  cmake_parse_arguments(PARSE_ARGV 0 PROBES "" "NAME_PREFIX;SOURCE_ROOT" "LABELS;CASES")
  foreach(layer_case ${PROBES_CASES})
    layer_case_fields("${layer_case}" folder used_folder type allowed)
    file(GLOB_RECURSE type_files ${PROBES_SOURCE_ROOT}/${used_folder}/${type}.qml)
    if(NOT type_files)
      message(FATAL_ERROR "A QML layer probe of ${folder} uses ${type}, which is no QML file under "
                          "${PROBES_SOURCE_ROOT}/${used_folder}: name a type that is there")
    endif()
    brevantis_qml_layer_target(${folder} target)
    brevantis_qml_layer_target(${used_folder} used_target)
    get_target_property(used_uri ${used_target} BREVANTIS_QML_URI)
    string(REGEX REPLACE ".*/" "" name ${folder})
    string(REGEX REPLACE ".*/" "" used ${used_folder})
    if(allowed)
      set(test layers.qml_${PROBES_NAME_PREFIX}${name}_uses_${used})
    else()
      set(test layers.qml_${PROBES_NAME_PREFIX}${name}_cannot_use_${used})
    endif()
    set(probe ${CMAKE_CURRENT_BINARY_DIR}/qml_layers/${test}/Probe.qml)
    file(WRITE ${probe} "import QtQuick\nimport ${used_uri}\n\nItem {\n    property ${type} probe: null\n}\n")
    add_test(NAME ${test}
             COMMAND Qt6::qmllint "-I$<JOIN:$<TARGET_PROPERTY:${target},BREVANTIS_QML_IMPORT_ROOTS>,;-I>" ${probe}
             COMMAND_EXPAND_LISTS)
    if(NOT allowed)
      # Failing for want of the module, not for anything else.
      set_tests_properties(${test} PROPERTIES PASS_REGULAR_EXPRESSION "Failed to import ${used_uri}\\.")
    endif()
    set_tests_properties(${test} PROPERTIES LABELS "${PROBES_LABELS}")
  endforeach()
endfunction()
