# The native-core client: library loading, the call entries, records and results.
list(APPEND LIBRARY_SOURCES
  bridge/argument_buffer.hpp bridge/argument_buffer.cpp
  bridge/context_assembler.hpp bridge/context_assembler.cpp
  bridge/native_core_api.hpp
  bridge/native_core_exceptions.hpp
  bridge/native_core_lib.hpp bridge/native_core_lib.cpp
  bridge/native_core_lib_api_impl.hpp bridge/native_core_lib_api_impl.cpp
  bridge/native_library.hpp bridge/native_library.cpp
  bridge/native_message.hpp
  bridge/record_descriptions.cpp
  bridge/record_fields.hpp
  bridge/records.hpp bridge/records.cpp
  bridge/reply_ports.hpp bridge/reply_ports.cpp
  bridge/result_reader.hpp bridge/result_reader.cpp
)
