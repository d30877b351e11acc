import QtQuick
import Brevantis.Core

// An icon button on a filled ground (white content), for the main action
// of a place; dimmed while disabled.
IconButton {
    id: button

    property color fill: Theme.filledButton

    contentColor: enabled ? Theme.textOnFilledButton : Theme.muted

    background: Rectangle {
        implicitHeight: 40
        implicitWidth: 64
        radius: Theme.radiusM
        color: !button.enabled ? Theme.surfaceVariant : button.down ? Qt.darker(button.fill, 1.2)
             : button.hovered ? Qt.lighter(button.fill, 1.1) : button.fill
    }
}
