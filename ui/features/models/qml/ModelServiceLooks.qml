pragma Singleton
import QtQuick
import Brevantis.Core

// How the model picker and the model dialog colour what they show: the
// badges of local and hosted services, and a service's colour deepened or
// tinted. Each service's own names, icons and colours come from
// ModelServices.
QtObject {
    readonly property color localBadge: "#4CAF50"
    readonly property color cloudBadge: "#7DD3FC"

    // A service's or a badge's colour as text on the given (opaque) ground:
    // the shade of its hue that reads there.
    function ink(colour, ground) {
        return Contrast.readable(colour, ground)
    }

    // What a tint of a colour laid over a ground gives.
    function tinted(ground, colour, opacity) {
        return Qt.tint(ground, tint(colour, opacity))
    }

    function tint(colour, opacity) {
        return Qt.rgba(colour.r, colour.g, colour.b, opacity)
    }
}
