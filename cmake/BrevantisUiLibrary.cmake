# brevantis_ui_library(<folder> [URI <uri>] [PUBLIC <used>...] [PRIVATE <used>...])
#
# A folder of ui/ (a layer such as core, or a feature such as features/chat)
# as a static library named ui_<last part of the folder>, with what it uses
# declared: another such folder by its path under ui/ (core, features/models),
# any other library as it stands. PUBLIC ones appear in its headers and pass
# on to its users; PRIVATE ones only its own files see. Its headers are
# reached as "<folder>/<file>.hpp" through an include root of its own in the
# build tree, given only to the libraries that use it, so including a header
# of a folder one does not use fails to compile (tests/layers.cmake checks
# that it does).
#
# The folder's sources.cmake lists the library's C++ files in
# LIBRARY_SOURCES, and its QML files in LIBRARY_QML (the QML singletons among
# them also in LIBRARY_QML_SINGLETONS). A library with a URI is also a QML
# module (add_brevantis_qml_module): its classes register themselves
# (QML_ELEMENT, QML_SINGLETON...) and its QML files are its own; its QML
# reaches the modules of the folders it uses and no other, which
# tests/qml_layers.cmake checks.
set(BREVANTIS_UI_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/ui/include_roots)

function(brevantis_ui_library_target folder out)
  string(REGEX REPLACE ".*/" "" name ${folder})
  set(${out} ui_${name} PARENT_SCOPE)
endfunction()

# brevantis_ui_include_root(<target> <folder>...)
#
# <target> and what links it reach the headers of each folder of ui/ as
# "<folder>/<file>.hpp" through an include root of the target's own, which
# holds only those folders.
function(brevantis_ui_include_root target)
  set(root ${BREVANTIS_UI_INCLUDE_ROOTS}/${target})
  foreach(folder ${ARGN})
    get_filename_component(link_parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${link_parent})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

function(brevantis_ui_library folder)
  cmake_parse_arguments(PARSE_ARGV 1 LIBRARY "" "URI" "PUBLIC;PRIVATE")
  set(LIBRARY_SOURCES)
  set(LIBRARY_QML)
  set(LIBRARY_QML_SINGLETONS)
  include(${CMAKE_CURRENT_SOURCE_DIR}/${folder}/sources.cmake)
  brevantis_ui_library_target(${folder} target)
  set(used_modules)
  foreach(scope PUBLIC PRIVATE)
    set(libraries)
    foreach(item ${LIBRARY_${scope}})
      if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${item})
        brevantis_ui_library_target(${item} item)
        get_target_property(uri ${item} BREVANTIS_QML_URI)
        if(uri)
          list(APPEND used_modules ${item})
        endif()
      endif()
      list(APPEND libraries ${item})
    endforeach()
    set(LIBRARY_${scope} ${libraries})
  endforeach()
  add_library(${target} STATIC ${LIBRARY_SOURCES})
  brevantis_ui_include_root(${target} ${folder})
  target_link_libraries(${target} PUBLIC ${LIBRARY_PUBLIC} PRIVATE ${LIBRARY_PRIVATE})
  # The Qt modules the shared precompiled header was made with, so that their
  # macros match and the library compiles with it.
  target_link_libraries(${target} PRIVATE ${qt_precompiled_headers_libraries})
  use_qt_precompiled_headers(${target})
  if(LIBRARY_URI)
    add_brevantis_qml_module(${target} URI ${LIBRARY_URI} QML_FILES ${LIBRARY_QML}
                             SINGLETONS ${LIBRARY_QML_SINGLETONS} USES ${used_modules})
  else()
    qt_extract_metatypes(${target})
  endif()
endfunction()
