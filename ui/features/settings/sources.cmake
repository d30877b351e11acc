# The settings page: the API-key cards, the MCP-only switch, the version, and
# deleting all local data.
list(APPEND LIBRARY_SOURCES
  features/settings/api_key_card.hpp features/settings/api_key_card.cpp
  features/settings/api_key_service.hpp features/settings/api_key_service.cpp
  features/settings/local_data_deletion.hpp features/settings/local_data_deletion.cpp
  features/settings/settings.hpp features/settings/settings.cpp
)
list(APPEND LIBRARY_QML
  features/settings/qml/ApiKeyCardHeader.qml
  features/settings/qml/Badge.qml
  features/settings/qml/DeleteAllDataCard.qml
  features/settings/qml/DeleteAllDataDialog.qml
  features/settings/qml/DeleteWarningItem.qml
  features/settings/qml/InfoCard.qml
  features/settings/qml/McpOnlyModeCard.qml
  features/settings/qml/SectionHeader.qml
  features/settings/qml/ServiceInformation.qml
  features/settings/qml/SettingsAppBar.qml
  features/settings/qml/SettingsCard.qml
  features/settings/qml/VersionLine.qml
  features/settings/qml/ApiKeyField.qml
  features/settings/qml/ApiKeySettingsCard.qml
)
