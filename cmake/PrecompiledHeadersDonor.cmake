# A target that compiles nothing but a precompiled header, for others to reuse
# (target_precompile_headers(<target> REUSE_FROM <name>)):
#   add_precompiled_headers_donor(<name> LINK <libraries> HEADERS <headers>)
# A user takes the header only where its flags match the donor's: link the
# donor with the libraries whose definitions reach the headers' code.
function(add_precompiled_headers_donor name)
  cmake_parse_arguments(PARSE_ARGV 1 DONOR "" "" "LINK;HEADERS")
  set(source ${CMAKE_BINARY_DIR}/precompiled_headers_donor.cpp)
  file(WRITE ${source}.tmp "")
  configure_file(${source}.tmp ${source} COPYONLY)
  add_library(${name} OBJECT ${source})
  target_link_libraries(${name} PRIVATE ${DONOR_LINK})
  target_precompile_headers(${name} PRIVATE ${DONOR_HEADERS})
endfunction()
