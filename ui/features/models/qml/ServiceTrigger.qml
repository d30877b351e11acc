import QtQuick
import QtQuick.Controls
import Brevantis.Core
import Brevantis.Models

// The picker's service button: the service's icon and name in capitals on a
// pill of its colour, with an arrow that points up while the menu is open.
// Without its name (a narrow bar) the icon and the arrow still say which
// service it is and that it opens a menu.
AbstractButton {
    id: trigger

    property var look
    property bool menuOpen: false
    property bool showsName: true
    readonly property color accent: look.colour
    // Reads on the pill at its deepest (hovered), over the bar's ground.
    readonly property color ink: ModelServiceLooks.ink(accent, ModelServiceLooks.tinted(Theme.surface, accent, 0.2))
    // The widths with and without the name, whichever is shown now.
    readonly property real fullWidth: Theme.spacingM + serviceIcon.implicitWidth + Theme.spacingS + name.implicitWidth
                                      + Theme.spacingS + arrow.implicitWidth + Theme.spacingS
    readonly property real compactWidth: Theme.spacingS + serviceIcon.implicitWidth + Theme.spacingXs
                                         + arrow.implicitWidth + Theme.spacingS

    implicitWidth: showsName ? fullWidth : compactWidth
    leftPadding: showsName ? Theme.spacingM : Theme.spacingS
    rightPadding: Theme.spacingS
    implicitHeight: 36
    Accessible.role: Accessible.Button
    Accessible.name: "Select AI provider. Current: " + look.name.toUpperCase()

    background: Rectangle {
        radius: height / 2
        color: ModelServiceLooks.tint(trigger.accent, trigger.hovered ? 0.2 : 0.12)
        border.color: ModelServiceLooks.tint(trigger.accent, 0.35)
    }

    // The widths above read the parts by id, so the content is made at once
    // rather than deferred; that is intended.
    // qmllint disable deferred-property-id
    contentItem: Row {
        spacing: trigger.showsName ? Theme.spacingS : Theme.spacingXs

        Icon {
            id: serviceIcon
            objectName: "serviceIcon"
            name: trigger.look.icon
            color: trigger.ink
            anchors.verticalCenter: parent.verticalCenter
        }
        Label {
            id: name
            objectName: "triggerName"
            visible: trigger.showsName
            text: trigger.look.name.toUpperCase()
            color: trigger.ink
            font.pixelSize: Theme.labelLarge
            font.weight: Font.DemiBold
            font.letterSpacing: 0.8
            anchors.verticalCenter: parent.verticalCenter
        }
        Icon {
            id: arrow
            objectName: "menuArrow"
            name: trigger.menuOpen ? "keyboard_arrow_up" : "keyboard_arrow_down"
            color: trigger.ink
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
