import QtQuick
import Brevantis.Core

// One figure of the session statistics: an icon, the value, its label and
// an optional note below.
Rectangle {
    id: card

    property string icon
    property color tint
    property string value
    property string label
    property string note

    implicitHeight: column.implicitHeight + 2 * Theme.spacingM
    radius: Theme.radiusM
    color: Theme.surfaceVariant

    Column {
        id: column
        x: Theme.spacingM
        y: Theme.spacingM
        width: card.width - 2 * Theme.spacingM
        spacing: Theme.spacingXs

        Icon { name: card.icon; size: 22; color: card.tint }
        Text {
            objectName: "statValue"
            text: card.value
            color: Theme.textPrimary
            font.family: Theme.textFamily
            font.pixelSize: Theme.displayLarge
            font.weight: Theme.displayLargeWeight
        }
        Text { text: card.label; color: Theme.textSecondary; font.family: Theme.textFamily; font.pixelSize: Theme.labelMedium }
        Text {
            objectName: "statNote"
            visible: card.note !== ""
            text: card.note
            color: Contrast.readable(card.tint, card.color)
            font.family: Theme.textFamily
            font.pixelSize: Theme.labelSmall
        }
    }
}
