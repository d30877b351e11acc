# The API's records, errors and console lines, the strict JSON reader and UTF-8.
list(APPEND QUILLFEN_CORE_SOURCES
  src/api/api.hpp
  src/api/console.hpp src/api/console.cpp
  src/api/error.hpp src/api/error.cpp
  src/api/json_reader.hpp src/api/json_reader.cpp
  src/api/records.hpp
  src/api/spin_wait.hpp
  src/api/utf8.hpp src/api/utf8.cpp)
