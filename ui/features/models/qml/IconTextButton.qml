import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Brevantis.Core
import Brevantis.Models

// A button with a leading icon, filled or outlined. Its own background keeps
// the fill where the style's shadowed one is not drawn.
Button {
    id: button

    property string iconName
    property bool filled: false
    readonly property color ink: filled ? Theme.textOnFilledButton : Theme.accentText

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
    contentItem: RowLayout {
        spacing: Theme.spacingS
        Item { Layout.fillWidth: true }
        Icon { name: button.iconName; color: button.ink }
        Label {
            text: button.text
            color: button.ink
            font.weight: Font.Medium
        }
        Item { Layout.fillWidth: true }
    }
}
