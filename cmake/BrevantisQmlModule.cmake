# add_brevantis_qml_module(<target> URI <uri> [SOURCES ...] [QML_FILES ...] [SINGLETONS ...]
#                          [USES <module target>...] [IMPORTS <module target>...])
#
# A static library that is one QML module; <target> is made unless it is there
# already (a library of ui/ whose classes are the module's types). Its plugin
# target <target>plugin registers the types, and whatever links the plugin
# target loads the module. It compiles against the shared precompiled Qt
# headers (QtPrecompiledHeaders.cmake).
#
# Each module is built under an import root of its own, and QML tools
# (qmllint, qmlcachegen) look for modules only in the roots of the modules
# it USES and of what those use: a QML file that imports any other module
# fails qmllint, as a C++ file that includes a header of a library it does not
# use fails to compile. IMPORTS names modules that importing this one imports
# too (the application's module brings its features' modules with it).
set(BREVANTIS_QML_ROOTS ${CMAKE_BINARY_DIR}/qml_roots)

function(add_brevantis_qml_module target)
  cmake_parse_arguments(PARSE_ARGV 1 MODULE "" "URI" "SOURCES;QML_FILES;SINGLETONS;USES;IMPORTS")
  set_source_files_properties(${MODULE_SINGLETONS} PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
  if(NOT TARGET ${target})
    qt_add_library(${target} STATIC)
    use_qt_precompiled_headers(${target})
  endif()
  set(root ${BREVANTIS_QML_ROOTS}/${target})
  set(import_roots ${root})
  set(used_uris)
  foreach(used ${MODULE_USES})
    get_target_property(used_roots ${used} BREVANTIS_QML_IMPORT_ROOTS)
    get_target_property(used_uri ${used} BREVANTIS_QML_URI)
    list(APPEND import_roots ${used_roots})
    list(APPEND used_uris ${used_uri})
  endforeach()
  list(REMOVE_DUPLICATES import_roots)
  set(imported_uris)
  foreach(imported ${MODULE_IMPORTS})
    get_target_property(imported_uri ${imported} BREVANTIS_QML_URI)
    list(APPEND imported_uris ${imported_uri})
  endforeach()
  set_target_properties(${target} PROPERTIES BREVANTIS_QML_URI ${MODULE_URI}
                                             BREVANTIS_QML_IMPORT_ROOTS "${import_roots}")
  string(REPLACE "." "/" module_path ${MODULE_URI})
  qt_add_qml_module(${target} URI ${MODULE_URI} VERSION 1.0 RESOURCE_PREFIX /
                    OUTPUT_DIRECTORY ${root}/${module_path}
                    IMPORT_PATH ${import_roots}
                    # The base types of list models and colour properties, and
                    # the modules whose types this one's refer to, for qmllint.
                    DEPENDENCIES QtQml.Models QtQuick ${used_uris}
                    IMPORTS ${imported_uris}
                    SOURCES ${MODULE_SOURCES} QML_FILES ${MODULE_QML_FILES})
  # Qt's type registration puts the whole source directory on the include
  # path; the module reaches only its own headers and those of what it links,
  # so that it cannot reach past the layers either.
  get_target_property(include_dirs ${target} INCLUDE_DIRECTORIES)
  list(REMOVE_ITEM include_dirs ${CMAKE_CURRENT_SOURCE_DIR})
  set_target_properties(${target} PROPERTIES INCLUDE_DIRECTORIES "${include_dirs}")
  # The type registration of Qt 6.4 includes each registered header by its
  # bare file name, so every folder holding such headers is on the library's
  # private include path.
  get_target_property(sources ${target} SOURCES)
  set(header_dirs)
  foreach(source ${sources})
    if(source MATCHES "\\.hpp$")
      get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      file(STRINGS ${source} registrations REGEX "^ *QML_")
      if(registrations)
        get_filename_component(dir ${source} DIRECTORY)
        list(APPEND header_dirs ${dir})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES header_dirs)
  target_include_directories(${target} PRIVATE ${header_dirs})
endfunction()
