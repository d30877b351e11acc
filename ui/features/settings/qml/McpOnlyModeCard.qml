import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brevantis.Core
import Brevantis.Settings

// The MCP-only switch and what its two positions mean. The owner keeps the
// value; the switch reports each flip.
SettingsCard {
    id: card

    property bool checked: true
    signal toggled(bool checked)

    RowLayout {
        width: parent.width
        spacing: Theme.spacingM
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXs
            Row {
                spacing: Theme.spacingS
                Text {
                    text: qsTr("MCP-Only Mode")
                    color: Theme.textPrimary
                    font.family: Theme.textFamily
                    font.pixelSize: Theme.bodyLarge
                    font.weight: Font.DemiBold
                }
                Badge {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("DEFAULT")
                }
            }
            Text {
                Layout.fillWidth: true
                text: qsTr("Use Model Context Protocol for efficient, dynamic context delivery")
                color: Theme.textSecondary
                font.family: Theme.textFamily
                font.pixelSize: Theme.bodyMedium
                wrapMode: Text.Wrap
            }
        }
        Switch {
            id: toggle
            objectName: "mcpOnlySwitch"
            checked: card.checked
            Accessible.name: qsTr("MCP-Only Mode")
            onToggled: card.toggled(checked)
            // Drawn here: the style's handle is a shadowed layer that the
            // software renderer leaves out.
            indicator: Rectangle {
                implicitWidth: 44
                implicitHeight: 24
                x: toggle.leftPadding
                y: (toggle.height - height) / 2
                radius: height / 2
                color: toggle.checked ? Theme.accent : Theme.surfaceVariant
                border.color: toggle.checked ? Theme.accent : Theme.border
                Behavior on color { ColorAnimation { duration: Theme.durationShort } }
                Rectangle {
                    width: 18
                    height: 18
                    radius: 9
                    y: 3
                    x: toggle.checked ? parent.width - width - 3 : 3
                    color: toggle.checked ? Theme.textOnAccent : Theme.muted
                    Behavior on x { NumberAnimation { duration: Theme.durationShort } }
                }
            }
        }
    }
    NoticeBox {
        width: parent.width
        iconName: "info_outline"
        textSize: Theme.bodySmall
        text: qsTr("ON (default): Context via MCP resources - efficient and token-saving. OFF: Fallback to string "
                   + "concatenation - more robust but less efficient.")
    }
}
