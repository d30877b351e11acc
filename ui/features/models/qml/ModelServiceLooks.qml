pragma Singleton
import QtQuick

// How the model picker and the model dialog colour what they show: the
// badges of local and hosted services, and a service's colour deepened or
// tinted. Each service's own names, icons and colours come from
// ModelServices.
QtObject {
    readonly property color localBadge: "#4CAF50"
    readonly property color cloudBadge: "#7DD3FC"

    // A service colour as text: deepened on the light ground, where the
    // pale colours of the table would not read.
    function ink(colour, dark) {
        return dark ? colour : Qt.darker(colour, 1.5)
    }

    function tint(colour, opacity) {
        return Qt.rgba(colour.r, colour.g, colour.b, opacity)
    }
}
