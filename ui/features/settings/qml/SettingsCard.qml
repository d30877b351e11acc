import QtQuick
import Brevantis.Core

// The bordered card every settings section puts its content in; the
// content is laid out in a column with the card's inner space around it.
Rectangle {
    id: card

    default property alias content: column.data

    implicitHeight: column.implicitHeight + 2 * Theme.spacingL
    radius: Theme.radiusL
    color: Theme.surface
    border.color: Theme.border

    Column {
        id: column
        x: Theme.spacingL
        y: Theme.spacingL
        width: card.width - 2 * Theme.spacingL
        spacing: Theme.spacingM
    }
}
