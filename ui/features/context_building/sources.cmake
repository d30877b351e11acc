# Context sources and their documents.
list(APPEND LIBRARY_SOURCES
  features/context_building/data/context_source_documents.hpp features/context_building/data/context_source_documents.cpp
  features/context_building/data/context_source_repository.hpp features/context_building/data/context_source_repository.cpp
  features/context_building/domain/context_source.hpp features/context_building/domain/context_source.cpp
)

# Selection and mixer, presets, context modes and the source list.
list(APPEND LIBRARY_SOURCES
  features/context_building/data/context_preset_documents.hpp features/context_building/data/context_preset_documents.cpp
  features/context_building/data/context_preset_repository_impl.hpp features/context_building/data/context_preset_repository_impl.cpp
  features/context_building/data/context_selection_documents.hpp features/context_building/data/context_selection_documents.cpp
  features/context_building/domain/context_mode.hpp features/context_building/domain/context_mode.cpp
  features/context_building/domain/context_preset.hpp features/context_building/domain/context_preset.cpp
  features/context_building/domain/context_preset_repository.hpp
  features/context_building/store_following.hpp features/context_building/store_following.cpp
  features/context_building/followed_document.hpp features/context_building/followed_document.cpp
  features/context_building/context_mode_setting.hpp features/context_building/context_mode_setting.cpp
  features/context_building/context_preset_list.hpp features/context_building/context_preset_list.cpp
  features/context_building/merge_panel_list.hpp features/context_building/merge_panel_list.cpp
  features/context_building/context_mixer.hpp features/context_building/context_mixer.cpp
  features/context_building/mixer_settings.hpp features/context_building/mixer_settings.cpp
  features/context_building/context_source_listing.hpp features/context_building/context_source_listing.cpp
  features/context_building/panel_list.hpp features/context_building/panel_list.cpp
)

# The context panel: its rules, its tap interpreter, and its QML.
list(APPEND LIBRARY_SOURCES
  features/context_building/presentation/context_panel_rules.hpp features/context_building/presentation/context_panel_rules.cpp
  features/context_building/presentation/deferred_tap.hpp features/context_building/presentation/deferred_tap.cpp
)
list(APPEND APP_QML
  features/context_building/qml/ContextPanel.qml
  features/context_building/qml/ContextPanelHeader.qml
  features/context_building/qml/ContextListTile.qml
  features/context_building/qml/ContextPresetsListTile.qml
  features/context_building/qml/MCPSessionStatsPanel.qml
  features/context_building/qml/MCPStatCard.qml
  features/context_building/qml/MCPStatsFooter.qml
  features/context_building/qml/MixerButton.qml
  features/context_building/qml/MixerControlsBar.qml
  features/context_building/qml/NewPresetTile.qml
  features/context_building/qml/PanelButton.qml
  features/context_building/qml/SectionHeading.qml
  features/context_building/qml/SourcesEmptyState.qml
  features/context_building/qml/TokenSummary.qml
)

# Keeping the native router's registry equal to the included sources.
list(APPEND LIBRARY_SOURCES
  features/context_building/context_router_registry.hpp features/context_building/context_router_registry.cpp
  features/context_building/context_router_sync.hpp features/context_building/context_router_sync.cpp
)

# The context panel's state: the session, its presets part and its list of sources.
list(APPEND LIBRARY_SOURCES
  features/context_building/context_session.hpp features/context_building/context_session.cpp
  features/context_building/context_presets.hpp features/context_building/context_presets.cpp
  features/context_building/context_source_list_model.hpp features/context_building/context_source_list_model.cpp
  features/context_building/context_preset_list_model.hpp features/context_building/context_preset_list_model.cpp
)
