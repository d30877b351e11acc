import QtQuick
import QtQuick.Controls
import Brevantis.Core

// A full-width button of the context panel with an icon before its text:
// outlined in the accent colour, or filled.
Button {
    id: button

    property string iconName
    property bool filled: false

    readonly property color inkColor: filled ? Theme.textOnFilledButton : Theme.accentText

    implicitHeight: 40
    hoverEnabled: true

    // The button's width comes from its parent; the label is centred in it.
    contentItem: Item {
        implicitHeight: 24

        Row {
            anchors.centerIn: parent
            spacing: Theme.spacingS

            Icon {
                name: button.iconName
                size: 18
                color: button.inkColor
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                width: Math.min(implicitWidth, button.availableWidth - 18 - Theme.spacingS)
                text: button.text
                elide: Text.ElideRight
                color: button.inkColor
                font.family: Theme.textFamily
                font.pixelSize: Theme.labelLarge
                font.weight: Font.Medium
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    background: Rectangle {
        radius: Theme.radiusM
        color: button.filled ? Theme.filledButton : button.hovered ? Theme.surfaceVariant : Theme.surface
        border.width: button.filled ? 0 : 1
        border.color: Theme.accent
    }
}
