import QtQuick
import Brevantis.Core

// The ground of a dialog, in the theme's surface colour. A plain rectangle:
// the style's own ground draws its shadow with a shader, which the software
// renderer leaves out, and the dialog's text would then have no ground.
Rectangle {
    color: Theme.surface
    radius: Theme.radiusL
    border.color: Theme.border
}
