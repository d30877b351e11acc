# add_brevantis_qml_module(<target> URI <uri> SOURCES ... QML_FILES ... SINGLETONS ...)
#
# A static library that is one QML module. Its plugin target <target>plugin
# registers the types; an executable links it and names it once with
# Q_IMPORT_QML_PLUGIN(<Uri>Plugin). It compiles against the shared precompiled
# Qt headers (QtPrecompiledHeaders.cmake). The type registration of Qt 6.4 includes
# each registered header by its bare file name, so every folder holding
# headers is on the library's private include path.
function(add_brevantis_qml_module target)
  cmake_parse_arguments(PARSE_ARGV 1 MODULE "" "URI" "SOURCES;QML_FILES;SINGLETONS")
  set_source_files_properties(${MODULE_SINGLETONS} PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
  qt_add_library(${target} STATIC)
  qt_add_qml_module(${target} URI ${MODULE_URI} VERSION 1.0 RESOURCE_PREFIX /
                    OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/qml/${MODULE_URI}
                    # The base types of list models and colour properties, for qmllint.
                    DEPENDENCIES QtQml.Models QtQuick
                    SOURCES ${MODULE_SOURCES} QML_FILES ${MODULE_QML_FILES})
  # Qt's type registration puts the whole source directory on the include
  # path; the module reaches only its own headers and those of what it links,
  # so that it cannot reach past the layers either.
  get_target_property(include_dirs ${target} INCLUDE_DIRECTORIES)
  list(REMOVE_ITEM include_dirs ${CMAKE_CURRENT_SOURCE_DIR})
  set_target_properties(${target} PROPERTIES INCLUDE_DIRECTORIES "${include_dirs}")
  set(header_dirs)
  foreach(source ${MODULE_SOURCES})
    if(source MATCHES "\\.hpp$")
      get_filename_component(dir ${source} DIRECTORY)
      list(APPEND header_dirs ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES header_dirs)
  target_include_directories(${target} PRIVATE ${header_dirs})
  use_qt_precompiled_headers(${target})
endfunction()
