import QtQuick
import Brevantis

// The ground of the model dialogs, in the theme's surface colour.
Rectangle {
    color: Theme.surface
    radius: Theme.radiusL
    border.color: Theme.border
}
