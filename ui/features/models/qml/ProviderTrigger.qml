import QtQuick
import QtQuick.Controls
import Brevantis

// The picker's service button: the service's icon and name in capitals on a
// pill of its colour, with an arrow that points up while the menu is open.
AbstractButton {
    id: trigger

    property var look
    property bool menuOpen: false
    readonly property color accent: look.accent

    implicitWidth: row.implicitWidth + 2 * Theme.spacingM
    implicitHeight: 36
    Accessible.role: Accessible.Button
    Accessible.name: "Select AI provider. Current: " + look.triggerName.toUpperCase()

    background: Rectangle {
        radius: height / 2
        color: ModelServiceLooks.tint(trigger.accent, trigger.hovered ? 0.2 : 0.12)
        border.color: ModelServiceLooks.tint(trigger.accent, 0.35)
    }

    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: Theme.spacingS

            Icon {
                name: trigger.look.icon
                color: trigger.accent
                anchors.verticalCenter: parent.verticalCenter
            }
            Label {
                objectName: "triggerName"
                text: trigger.look.triggerName.toUpperCase()
                color: trigger.accent
                font.pixelSize: Theme.labelLarge
                font.weight: Font.DemiBold
                font.letterSpacing: 0.8
                anchors.verticalCenter: parent.verticalCenter
            }
            Icon {
                objectName: "menuArrow"
                name: trigger.menuOpen ? "keyboard_arrow_up" : "keyboard_arrow_down"
                color: trigger.accent
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
