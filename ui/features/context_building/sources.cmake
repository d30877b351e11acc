# Context sources and their documents.
list(APPEND APP_SOURCES
  features/context_building/data/context_source_documents.hpp features/context_building/data/context_source_documents.cpp
  features/context_building/data/context_source_repository_impl.hpp features/context_building/data/context_source_repository_impl.cpp
  features/context_building/data/simple_context_repository.hpp features/context_building/data/simple_context_repository.cpp
  features/context_building/domain/context_source.hpp features/context_building/domain/context_source.cpp
  features/context_building/domain/context_source_repository.hpp
)
