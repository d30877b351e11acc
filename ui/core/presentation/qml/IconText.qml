import QtQuick
import QtQuick.Controls
import Brevantis.Core

// A button's content: an icon (or a small spinner while busy) and a label.
Item {
    id: content

    property string iconName
    property bool busy: false
    property alias text: label.text
    property color color: Theme.textPrimary

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    Row {
        id: row
        anchors.centerIn: parent
        spacing: Theme.spacingS

        BusyIndicator {
            visible: content.busy
            running: visible
            width: 16
            height: 16
            padding: 0
            anchors.verticalCenter: parent.verticalCenter
        }
        Icon {
            visible: content.iconName.length > 0
            name: content.iconName
            color: content.color
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            id: label
            color: content.color
            font.family: Theme.textFamily
            font.pixelSize: Theme.labelLarge
            font.weight: Font.Medium
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
