import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brevantis

// The settings: API keys, session statistics, the context protocol switch,
// the model services, deleting all data, and the version. Holds no state:
// the owner gives the MCP-only value and the version.
Page {
    id: page
    objectName: "settingsPage"

    property bool mcpOnly: true
    property string versionText
    property bool versionLoading: false

    signal mcpOnlyToggled(bool checked)

    function close() {
        if (StackView.view)
            StackView.view.pop()
    }

    background: Rectangle { color: Theme.background }

    header: SettingsAppBar {
        onBackRequested: page.close()
    }

    Connections {
        target: Settings
        function onAllDataDeleted() {
            page.close()
            SnackBars.show(qsTr("All data deleted successfully"), SnackBars.Success, 2000)
        }
        function onFailed(message) {
            SnackBars.show(qsTr("Failed to delete data: %1").arg(message), SnackBars.Error, 3000)
        }
    }

    ScrollView {
        id: scroller
        objectName: "settingsScroller"
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            id: sections
            objectName: "settingsSections"
            width: Math.min(scroller.availableWidth - 2 * Theme.spacingL, 800)
            x: (scroller.availableWidth - width) / 2
            spacing: Theme.spacingM

            Item { implicitHeight: Theme.spacingM }

            SectionHeader {
                Layout.fillWidth: true
                iconName: "vpn_key"
                title: qsTr("API Keys")
                subtitle: qsTr("Manage your AI provider API keys")
            }
            Repeater {
                model: ModelServices.hosted
                ApiKeySettingsCard {
                    required property string modelData
                    objectName: modelData + "KeyCard"
                    Layout.fillWidth: true
                    service: modelData
                }
            }

            SectionHeader {
                Layout.fillWidth: true
                Layout.topMargin: Theme.spacingL
                iconName: "analytics"
                title: qsTr("Session Statistics")
                subtitle: qsTr("Context routing performance metrics")
            }
            MCPSessionStatsPanel {
                Layout.fillWidth: true
                tokensSaved: 0
                contextRegistrations: 0
                messageCount: 0
            }

            SectionHeader {
                Layout.fillWidth: true
                Layout.topMargin: Theme.spacingL
                iconName: "bolt"
                title: qsTr("Context Protocol")
                subtitle: qsTr("Configure how context is delivered to AI models")
            }
            McpOnlyModeCard {
                Layout.fillWidth: true
                checked: page.mcpOnly
                onToggled: checked => page.mcpOnlyToggled(checked)
            }

            SectionHeader {
                Layout.fillWidth: true
                Layout.topMargin: Theme.spacingL
                iconName: "info_outline"
                title: qsTr("Provider Information")
                subtitle: qsTr("Learn about available AI providers")
            }
            ServiceInformation { Layout.fillWidth: true }

            SectionHeader {
                Layout.fillWidth: true
                Layout.topMargin: Theme.spacingL
                iconName: "warning_amber"
                title: qsTr("Data Management")
                subtitle: qsTr("Manage your local application data")
            }
            DeleteAllDataCard {
                Layout.fillWidth: true
                onConfirmed: {
                    SnackBars.show(qsTr("Deleting all data..."), SnackBars.Info, 1000)
                    Settings.deleteAllData()
                }
            }

            VersionLine {
                Layout.fillWidth: true
                Layout.topMargin: Theme.spacingL
                Layout.bottomMargin: Theme.spacingXl
                text: page.versionText
                loading: page.versionLoading
            }
        }
    }
}
