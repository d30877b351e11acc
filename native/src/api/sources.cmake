# The API's functions, records and the stream handle its streaming functions get.
list(APPEND QUILLFEN_CORE_SOURCES
  src/api/api.hpp
  src/api/record_fields.hpp
  src/api/records.hpp
  src/api/stream_sink.hpp
  src/api/text_list.hpp)
