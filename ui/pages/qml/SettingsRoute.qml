import QtQuick
import Brevantis

// The page of "/settings": the settings page over the application's
// MCP-only switch and version text.
SettingsPage {
    mcpOnly: settingsState.mcpOnly
    versionText: settingsState.versionText
    versionLoading: settingsState.versionLoading
    onMcpOnlyToggled: checked => settingsState.setMcpOnly(checked)

    SettingsState { id: settingsState }
}
