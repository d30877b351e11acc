import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brevantis.Core

// One conversation in the sidebar: a speech bubble, the title on one line,
// and a bin button that deletes without selecting the row.
Rectangle {
    id: item
    objectName: "conversationItem"

    property alias text: titleText.text
    property bool selected: false

    signal tapped
    signal deleteRequested

    implicitHeight: row.implicitHeight + 2 * Theme.spacingM - 2 * Theme.spacingXs
    height: implicitHeight + 4
    color: "transparent"

    Rectangle {
        id: ground
        anchors.fill: parent
        anchors.leftMargin: Theme.spacingS
        anchors.rightMargin: Theme.spacingS
        anchors.topMargin: 2
        anchors.bottomMargin: 2
        radius: Theme.radiusM
        color: item.selected ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.12)
             : hover.containsMouse ? Theme.surfaceVariant : "transparent"
        border.width: item.selected ? 2 : 0
        border.color: Theme.accent

        // Under the row, so that the bin button takes its own clicks.
        MouseArea {
            id: hover
            objectName: "conversationRowArea"
            anchors.fill: parent
            hoverEnabled: true
            onClicked: item.tapped()
            Accessible.role: Accessible.Button
            Accessible.name: item.text
            Accessible.onPressAction: item.tapped()
        }

        RowLayout {
            id: row
            anchors.fill: parent
            anchors.leftMargin: Theme.spacingM
            anchors.rightMargin: Theme.spacingXs
            spacing: Theme.spacingS

            Icon {
                name: item.selected ? "chat_bubble" : "chat_bubble_outline"
                color: item.selected ? Theme.accent : Theme.textSecondary
            }
            Text {
                id: titleText
                objectName: "conversationTitle"
                Layout.fillWidth: true
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.textPrimary
                font.family: Theme.textFamily
                font.pixelSize: Theme.bodyMedium
                font.weight: item.selected ? Font.Bold : Font.Normal
            }
            ToolButton {
                objectName: "deleteConversationButton"
                implicitWidth: 32
                implicitHeight: 32
                contentItem: Icon { name: "delete_outline"; size: 18 }
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Delete conversation")
                Accessible.name: qsTr("Delete conversation")
                onClicked: item.deleteRequested()
            }
        }
    }
}
