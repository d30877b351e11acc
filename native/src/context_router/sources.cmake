# The registry of context sources and the assembly of context.
list(APPEND QUILLFEN_CORE_SOURCES
  src/context_router/assembled_context.hpp
  src/context_router/assembly_api.cpp
  src/context_router/budget.hpp src/context_router/budget.cpp
  src/context_router/context_block.hpp src/context_router/context_block.cpp
  src/context_router/loaded_source.hpp
  src/context_router/lock_aware_assembly.cpp
  src/context_router/lock_map.hpp src/context_router/lock_map.cpp
  src/context_router/number_text.hpp src/context_router/number_text.cpp
  src/context_router/ranking.hpp
  src/context_router/recency_assembly.hpp src/context_router/recency_assembly.cpp
  src/context_router/registry_api.cpp
  src/context_router/router.hpp src/context_router/router.cpp
  src/context_router/similarity.hpp src/context_router/similarity.cpp
  src/context_router/similarity_assembly.cpp
  src/context_router/source_data.hpp src/context_router/source_data.cpp
  src/context_router/source_loading.hpp src/context_router/source_loading.cpp
  src/context_router/tiered_assembly.cpp
  src/context_router/tiers.hpp src/context_router/tiers.cpp
  src/context_router/weighing_and_selection.hpp src/context_router/weighing_and_selection.cpp
  src/context_router/weighted_entry.hpp src/context_router/weighted_entry.cpp)
