import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Brevantis

// A full-width button of the set-up wizard with a leading icon, filled or outlined.
Button {
    id: button

    property string iconName
    property bool filled: false
    readonly property color ink: filled ? Theme.textOnFilledButton : Theme.accent

    highlighted: filled
    flat: !filled
    Material.background: filled ? Theme.filledButton : "transparent"

    background: Rectangle {
        implicitHeight: 44
        radius: Theme.radiusM
        color: button.filled ? (button.down ? Qt.darker(Theme.filledButton, 1.15) : Theme.filledButton)
                             : button.hovered ? ModelServiceLooks.tint(Theme.accent, 0.08) : "transparent"
        border.color: button.filled ? "transparent" : Theme.accent
    }
    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.centerIn: parent
            spacing: Theme.spacingS
            Icon { name: button.iconName; color: button.ink; anchors.verticalCenter: parent.verticalCenter }
            Label {
                text: button.text
                color: button.ink
                font.weight: Font.Medium
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
