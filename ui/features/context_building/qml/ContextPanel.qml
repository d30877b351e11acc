import QtQuick
import Brevantis

// Stand-in for the context panel: slides open to its width.
Rectangle {
    id: panel

    property bool open: true

    implicitWidth: open ? 320 : 0
    clip: true
    color: Theme.surface
    Behavior on implicitWidth { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }

    Rectangle { width: 1; height: parent.height; color: Theme.border }
    Text {
        x: Theme.spacingM
        y: Theme.spacingM
        text: "Context"
        color: Theme.textPrimary
        font.family: Theme.displayFamily
        font.pixelSize: Theme.displaySmall
    }
}
