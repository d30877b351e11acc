import QtQuick
import Brevantis.Core

// The sidebar's header: "Conversations" and a wide "New Conversation" button.
Item {
    id: header

    signal newConversationRequested

    implicitHeight: column.implicitHeight + 2 * Theme.spacingM

    Column {
        id: column
        x: Theme.spacingM
        y: Theme.spacingM
        width: header.width - 2 * Theme.spacingM
        spacing: Theme.spacingS

        Text {
            text: qsTr("Conversations")
            color: Theme.textPrimary
            font.family: Theme.displayFamily
            font.pixelSize: Theme.displaySmall
            font.weight: Theme.displayLargeWeight
        }
        FilledButton {
            objectName: "newConversationButton"
            width: parent.width
            text: qsTr("New Conversation")
            iconName: "add"
            onClicked: header.newConversationRequested()
        }
    }
}
