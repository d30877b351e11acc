# Context sources and their documents.
list(APPEND APP_SOURCES
  features/context_building/data/context_source_documents.hpp features/context_building/data/context_source_documents.cpp
  features/context_building/data/context_source_repository_impl.hpp features/context_building/data/context_source_repository_impl.cpp
  features/context_building/data/simple_context_repository.hpp features/context_building/data/simple_context_repository.cpp
  features/context_building/domain/context_source.hpp features/context_building/domain/context_source.cpp
  features/context_building/domain/context_source_repository.hpp
)

# Selection and mixer, presets, context modes and the source list.
list(APPEND APP_SOURCES
  features/context_building/data/context_preset_documents.hpp features/context_building/data/context_preset_documents.cpp
  features/context_building/data/context_preset_repository_impl.hpp features/context_building/data/context_preset_repository_impl.cpp
  features/context_building/data/context_selection_documents.hpp features/context_building/data/context_selection_documents.cpp
  features/context_building/domain/context_mode.hpp features/context_building/domain/context_mode.cpp
  features/context_building/domain/context_preset.hpp features/context_building/domain/context_preset.cpp
  features/context_building/domain/context_preset_repository.hpp
  features/context_building/presentation/providers/context_mode_notifier.hpp features/context_building/presentation/providers/context_mode_notifier.cpp
  features/context_building/presentation/providers/context_presets_notifier.hpp features/context_building/presentation/providers/context_presets_notifier.cpp
  features/context_building/presentation/providers/context_presets_state.hpp features/context_building/presentation/providers/context_presets_state.cpp
  features/context_building/presentation/providers/context_source_list.hpp features/context_building/presentation/providers/context_source_list.cpp
  features/context_building/presentation/providers/context_source_selection_notifier.hpp features/context_building/presentation/providers/context_source_selection_notifier.cpp
  features/context_building/presentation/providers/context_source_selection_state.hpp features/context_building/presentation/providers/context_source_selection_state.cpp
  features/context_building/presentation/providers/context_sources_notifier.hpp features/context_building/presentation/providers/context_sources_notifier.cpp
  features/context_building/presentation/providers/context_sources_state.hpp features/context_building/presentation/providers/context_sources_state.cpp
  features/context_building/presentation/providers/context_weights_notifier.hpp features/context_building/presentation/providers/context_weights_notifier.cpp
  features/context_building/presentation/providers/overflowed_sources_notifier.hpp features/context_building/presentation/providers/overflowed_sources_notifier.cpp
)

# Building context documents: the merge, the summaries and saving built sources.
list(APPEND APP_SOURCES
  features/context_building/data/simple_ai_service.hpp features/context_building/data/simple_ai_service.cpp
  features/context_building/domain/context_document.hpp
  features/context_building/domain/document_summaries.hpp
  features/context_building/domain/generate_context_summaries_use_case.hpp features/context_building/domain/generate_context_summaries_use_case.cpp
  features/context_building/domain/generate_document_summaries_use_case.hpp features/context_building/domain/generate_document_summaries_use_case.cpp
  features/context_building/domain/merge_prompt.hpp features/context_building/domain/merge_prompt.cpp
  features/context_building/domain/summary_requests.hpp features/context_building/domain/summary_requests.cpp
  features/context_building/domain/update_context_document_with_provider_use_case.hpp features/context_building/domain/update_context_document_with_provider_use_case.cpp
  features/context_building/presentation/providers/context_manager_notifier.hpp features/context_building/presentation/providers/context_manager_notifier.cpp
  features/context_building/presentation/providers/simple_context_notifier.hpp features/context_building/presentation/providers/simple_context_notifier.cpp
)
