# The API content hash is the first 32 bits of the SHA-256 of the public header:
# any edit of an entry point, a function of the table or a record changes it.
set(QUILLFEN_PUBLIC_HEADER ${CMAKE_SOURCE_DIR}/native/include/quillfen_native.h)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QUILLFEN_PUBLIC_HEADER})
file(SHA256 ${QUILLFEN_PUBLIC_HEADER} _quillfen_header_sha)
string(SUBSTRING "${_quillfen_header_sha}" 0 8 QUILLFEN_API_HASH_HEX)
set(QUILLFEN_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
file(WRITE ${QUILLFEN_GENERATED_DIR}/quillfen_api_hash.h.tmp
  "/* Generated from quillfen_native.h; do not edit. */\n"
  "#pragma once\n#include <stdint.h>\n"
  "#define QUILLFEN_API_HASH ((int32_t)0x${QUILLFEN_API_HASH_HEX}u)\n")
configure_file(${QUILLFEN_GENERATED_DIR}/quillfen_api_hash.h.tmp ${QUILLFEN_GENERATED_DIR}/quillfen_api_hash.h COPYONLY)

add_library(quillfen_api INTERFACE)
target_include_directories(quillfen_api INTERFACE ${CMAKE_SOURCE_DIR}/native/include ${QUILLFEN_GENERATED_DIR})
