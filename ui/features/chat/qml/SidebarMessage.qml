import QtQuick
import Brevantis.Core

// A short centred text in place of the sidebar's list.
Item {
    property alias text: label.text

    Text {
        id: label
        objectName: "sidebarMessageText"
        anchors.centerIn: parent
        width: parent.width - 2 * Theme.spacingM
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        color: Theme.textSecondary
        font.family: Theme.textFamily
        font.pixelSize: Theme.bodySmall
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
