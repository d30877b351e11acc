import QtQuick
import Brevantis.Core

// What a modal dialog lays over the page. The style's own washes a dark
// page pale grey; this dims it in both themes.
Rectangle {
    color: Theme.scrim
}
