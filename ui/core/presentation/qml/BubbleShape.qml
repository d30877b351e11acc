import QtQuick
import QtQuick.Shapes
import Brevantis.Core

// A rounded box whose corners may differ (a chat bubble's corner on the
// writer's side is sharper), filled with a colour or a diagonal gradient,
// with an optional border and a soft shadow below.
Item {
    id: shape

    property real radius: Theme.radiusL
    property real bottomLeftRadius: radius
    property real bottomRightRadius: radius
    property color fillColor: Theme.surface
    property color gradientStart: fillColor
    property color gradientEnd: fillColor
    property color borderColor: "transparent"
    property real borderWidth: 0
    property bool shadow: true

    Shape {
        y: 2
        width: shape.width
        height: shape.height
        visible: shape.shadow

        BubblePath {
            w: shape.width
            h: shape.height
            radius: shape.radius
            bottomLeftRadius: shape.bottomLeftRadius
            bottomRightRadius: shape.bottomRightRadius
            strokeWidth: 0
            strokeColor: "transparent"
            fillColor: Theme.shadow
        }
    }

    Shape {
        anchors.fill: parent

        BubblePath {
            w: shape.width
            h: shape.height
            radius: shape.radius
            bottomLeftRadius: shape.bottomLeftRadius
            bottomRightRadius: shape.bottomRightRadius
            strokeWidth: shape.borderWidth
            strokeColor: shape.borderColor
            fillGradient: LinearGradient {
                x1: 0
                y1: 0
                x2: shape.width
                y2: shape.height
                GradientStop { position: 0; color: shape.gradientStart }
                GradientStop { position: 1; color: shape.gradientEnd }
            }
        }
    }
}
