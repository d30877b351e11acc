import QtQuick
import Brevantis.Core

// An icon button drawn as an outline in its content colour (the red
// "Delete" buttons).
IconButton {
    id: button

    flat: true

    background: Rectangle {
        implicitHeight: 40
        radius: Theme.radiusM
        color: button.hovered ? Qt.rgba(button.contentColor.r, button.contentColor.g, button.contentColor.b, 0.08)
                              : "transparent"
        border.color: button.contentColor
    }
}
