# The local model server client.
list(APPEND QUILLFEN_CORE_SOURCES
  src/ollama/answer_stream.hpp src/ollama/answer_stream.cpp
  src/ollama/http_status.hpp src/ollama/http_status.cpp
  src/ollama/loopback_http.hpp src/ollama/loopback_http.cpp
  src/ollama/ollama_api.cpp
  src/ollama/ollama_client.hpp src/ollama/ollama_client.cpp
  src/ollama/ollama_records.hpp src/ollama/ollama_records.cpp)
