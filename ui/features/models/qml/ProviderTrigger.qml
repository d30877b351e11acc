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
    readonly property color ink: ModelServiceLooks.ink(accent, Theme.dark)

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    leftPadding: Theme.spacingM
    rightPadding: Theme.spacingS
    implicitHeight: 36
    Accessible.role: Accessible.Button
    Accessible.name: "Select AI provider. Current: " + look.triggerName.toUpperCase()

    background: Rectangle {
        radius: height / 2
        color: ModelServiceLooks.tint(trigger.accent, trigger.hovered ? 0.2 : 0.12)
        border.color: ModelServiceLooks.tint(trigger.accent, 0.35)
    }

    contentItem: Row {
        spacing: Theme.spacingS

        Icon {
            name: trigger.look.icon
            color: trigger.ink
            anchors.verticalCenter: parent.verticalCenter
        }
        Label {
            objectName: "triggerName"
            text: trigger.look.triggerName.toUpperCase()
            color: trigger.ink
            font.pixelSize: Theme.labelLarge
            font.weight: Font.DemiBold
            font.letterSpacing: 0.8
            anchors.verticalCenter: parent.verticalCenter
        }
        Icon {
            objectName: "menuArrow"
            name: trigger.menuOpen ? "keyboard_arrow_up" : "keyboard_arrow_down"
            color: trigger.ink
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
