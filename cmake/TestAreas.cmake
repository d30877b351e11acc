# One GoogleTest executable per area directory below `dir` (every directory
# but "support" that holds .cpp files): <dir>/<area>/*.cpp -> <prefix>_<area>_tests.
# With PRECOMPILED_HEADERS_FROM, they compile against that target's precompiled
# headers (GoogleTest and what every area includes), made once per tree.
function(add_test_areas prefix dir)
  cmake_parse_arguments(PARSE_ARGV 2 AREA "" "ENVIRONMENT;PRECOMPILED_HEADERS_FROM" "LINK")
  file(GLOB area_dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${dir}/*)
  foreach(area_dir ${area_dirs})
    get_filename_component(area ${area_dir} NAME)
    if(NOT IS_DIRECTORY ${area_dir} OR area STREQUAL "support")
      continue()
    endif()
    file(GLOB area_sources CONFIGURE_DEPENDS ${area_dir}/*.cpp)
    if(NOT area_sources)
      continue()
    endif()
    add_executable(${prefix}_${area}_tests ${area_sources})
    target_link_libraries(${prefix}_${area}_tests PRIVATE ${AREA_LINK})
    if(AREA_PRECOMPILED_HEADERS_FROM)
      target_precompile_headers(${prefix}_${area}_tests REUSE_FROM ${AREA_PRECOMPILED_HEADERS_FROM})
    endif()
    gtest_discover_tests(${prefix}_${area}_tests DISCOVERY_MODE PRE_TEST
                         PROPERTIES LABELS "${prefix};${area}" ENVIRONMENT "${AREA_ENVIRONMENT}")
  endforeach()
endfunction()
