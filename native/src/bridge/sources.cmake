# The boundary: dispatcher, field codec, port stream sinks and the entry points.
list(APPEND QUILLFEN_CORE_SOURCES
  src/bridge/dispatcher.hpp src/bridge/dispatcher.cpp
  src/bridge/encode.hpp
  src/bridge/entry_points.cpp
  src/bridge/message.hpp
  src/bridge/port_stream_sink.hpp src/bridge/port_stream_sink.cpp
  src/bridge/post.hpp src/bridge/post.cpp
  src/bridge/record_descriptions.cpp
  src/bridge/result_message.hpp
  src/bridge/wire_reader.hpp src/bridge/wire_reader.cpp
  src/bridge/wire_writer.hpp src/bridge/wire_writer.cpp)
