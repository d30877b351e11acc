# Context sources and their documents.
list(APPEND LIBRARY_SOURCES
  features/context_panel/data/context_source_documents.hpp features/context_panel/data/context_source_documents.cpp
  features/context_panel/data/context_source_repository.hpp features/context_panel/data/context_source_repository.cpp
  features/context_panel/domain/context_source.hpp features/context_panel/domain/context_source.cpp
)

# Selection and mixer, presets, context modes and the source list.
list(APPEND LIBRARY_SOURCES
  features/context_panel/data/context_preset_documents.hpp features/context_panel/data/context_preset_documents.cpp
  features/context_panel/data/context_preset_repository_impl.hpp features/context_panel/data/context_preset_repository_impl.cpp
  features/context_panel/data/context_selection_documents.hpp features/context_panel/data/context_selection_documents.cpp
  features/context_panel/domain/context_mode.hpp features/context_panel/domain/context_mode.cpp
  features/context_panel/domain/context_preset.hpp features/context_panel/domain/context_preset.cpp
  features/context_panel/domain/context_preset_repository.hpp
  features/context_panel/store_following.hpp features/context_panel/store_following.cpp
  features/context_panel/followed_document.hpp features/context_panel/followed_document.cpp
  features/context_panel/context_mode_setting.hpp features/context_panel/context_mode_setting.cpp
  features/context_panel/context_preset_list.hpp features/context_panel/context_preset_list.cpp
  features/context_panel/merge_panel_list.hpp features/context_panel/merge_panel_list.cpp
  features/context_panel/context_mixer.hpp features/context_panel/context_mixer.cpp
  features/context_panel/domain/mixer_settings.hpp features/context_panel/domain/mixer_settings.cpp
  features/context_panel/context_source_listing.hpp features/context_panel/context_source_listing.cpp
  features/context_panel/panel_list.hpp features/context_panel/panel_list.cpp
)

# The context panel: its rules, its tap interpreter, and its QML.
list(APPEND LIBRARY_SOURCES
  features/context_panel/presentation/context_panel_rules.hpp features/context_panel/presentation/context_panel_rules.cpp
  features/context_panel/presentation/deferred_tap.hpp features/context_panel/presentation/deferred_tap.cpp
)
list(APPEND LIBRARY_QML
  features/context_panel/qml/ContextPanel.qml
  features/context_panel/qml/ContextPanelHeader.qml
  features/context_panel/qml/ContextListTile.qml
  features/context_panel/qml/ContextPresetsListTile.qml
  features/context_panel/qml/MCPSessionStatsPanel.qml
  features/context_panel/qml/MCPStatCard.qml
  features/context_panel/qml/MCPStatsFooter.qml
  features/context_panel/qml/MixerButton.qml
  features/context_panel/qml/MixerControlsBar.qml
  features/context_panel/qml/NewPresetTile.qml
  features/context_panel/qml/PanelButton.qml
  features/context_panel/qml/SectionHeading.qml
  features/context_panel/qml/SourcesEmptyState.qml
  features/context_panel/qml/TokenSummary.qml
)

# Keeping the native router's registry equal to the included sources.
list(APPEND LIBRARY_SOURCES
  features/context_panel/context_router_registry.hpp features/context_panel/context_router_registry.cpp
  features/context_panel/context_router_sync.hpp features/context_panel/context_router_sync.cpp
  features/context_panel/router_hold.hpp
)

# The context panel's state: the session, its presets part and its list of sources.
list(APPEND LIBRARY_SOURCES
  features/context_panel/context_session.hpp features/context_panel/context_session.cpp
  features/context_panel/context_presets.hpp features/context_panel/context_presets.cpp
  features/context_panel/context_source_list_model.hpp features/context_panel/context_source_list_model.cpp
  features/context_panel/context_preset_list_model.hpp features/context_panel/context_preset_list_model.cpp
)
