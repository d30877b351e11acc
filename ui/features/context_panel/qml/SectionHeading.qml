import QtQuick
import Brevantis.Core

// The heading of a section of the context panel.
Text {
    color: Theme.textSecondary
    font.family: Theme.textFamily
    font.pixelSize: Theme.labelMedium
    font.weight: Font.DemiBold
    leftPadding: Theme.spacingM
    topPadding: Theme.spacingXs
    bottomPadding: Theme.spacingXs
}
