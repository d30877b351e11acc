# brevantis_ui_library(<folder> [PUBLIC <used>...] [PRIVATE <used>...])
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
# LIBRARY_SOURCES. Its QML files, and any C++ that still belongs to the
# application's module, go on in APP_QML, APP_QML_SINGLETONS and APP_SOURCES,
# which are handed back to the caller. The application's module registers the
# library's QML-facing classes (QML_FOREIGN wrappers under app/qml_types) from
# the meta-types the library publishes.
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
  cmake_parse_arguments(PARSE_ARGV 1 LIBRARY "" "" "PUBLIC;PRIVATE")
  set(LIBRARY_SOURCES)
  include(${CMAKE_CURRENT_SOURCE_DIR}/${folder}/sources.cmake)
  brevantis_ui_library_target(${folder} target)
  foreach(scope PUBLIC PRIVATE)
    set(libraries)
    foreach(item ${LIBRARY_${scope}})
      if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${item})
        brevantis_ui_library_target(${item} item)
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
  qt_extract_metatypes(${target})
  foreach(list APP_SOURCES APP_QML APP_QML_SINGLETONS)
    set(${list} ${${list}} PARENT_SCOPE)
  endforeach()
endfunction()
