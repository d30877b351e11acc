import QtQuick
import Brevantis

// The page of "/settings": the settings page over the application's
// MCP-only switch and version text.
SettingsPage {
    mcpOnly: Settings.mcpOnly
    versionText: Settings.versionText
    onMcpOnlyToggled: checked => Settings.setMcpOnly(checked)
}
