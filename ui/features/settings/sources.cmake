# The settings page: the API-key cards, and deleting all local data.
list(APPEND APP_SOURCES
  features/settings/presentation/api_key_card.hpp features/settings/presentation/api_key_card.cpp
  features/settings/presentation/api_key_service.hpp features/settings/presentation/api_key_service.cpp
  features/settings/presentation/api_key_tester.hpp features/settings/presentation/api_key_tester.cpp
  features/settings/presentation/local_data_deletion.hpp features/settings/presentation/local_data_deletion.cpp
  features/settings/presentation/service_links.hpp features/settings/presentation/service_links.cpp
  features/settings/presentation/settings_state_face.hpp features/settings/presentation/settings_state_face.cpp
)
list(APPEND APP_QML
  features/settings/qml/ApiKeyCardHeader.qml
  features/settings/qml/Badge.qml
  features/settings/qml/DeleteAllDataCard.qml
  features/settings/qml/DeleteAllDataDialog.qml
  features/settings/qml/DeleteWarningItem.qml
  features/settings/qml/InfoCard.qml
  features/settings/qml/McpOnlyModeCard.qml
  features/settings/qml/ProviderInformation.qml
  features/settings/qml/SectionHeader.qml
  features/settings/qml/SettingsAppBar.qml
  features/settings/qml/SettingsCard.qml
  features/settings/qml/VersionLine.qml
  features/settings/qml/ApiKeyField.qml
  features/settings/qml/ApiKeySettingsCard.qml
  features/settings/qml/ClaudeApiKeySettings.qml
  features/settings/qml/GeminiApiKeySettings.qml
  features/settings/qml/OpenAIApiKeySettings.qml
)
