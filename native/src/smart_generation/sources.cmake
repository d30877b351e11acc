# Smart generation: the registered sources most similar to a prompt in front of it.
list(APPEND QUILLFEN_CORE_SOURCES
  src/smart_generation/smart_generate.cpp
  src/smart_generation/smart_selection.hpp src/smart_generation/smart_selection.cpp)
