import QtQuick
import QtQuick.Shapes

// The outline of a BubbleShape: a box w x h whose top corners have `radius`
// and whose bottom corners have their own radii.
ShapePath {
    id: path

    property real w
    property real h
    property real radius
    property real bottomLeftRadius
    property real bottomRightRadius

    startX: radius
    startY: 0
    PathLine { x: path.w - path.radius; y: 0 }
    PathArc { x: path.w; y: path.radius; radiusX: path.radius; radiusY: path.radius }
    PathLine { x: path.w; y: path.h - path.bottomRightRadius }
    PathArc {
        x: path.w - path.bottomRightRadius
        y: path.h
        radiusX: path.bottomRightRadius
        radiusY: path.bottomRightRadius
    }
    PathLine { x: path.bottomLeftRadius; y: path.h }
    PathArc { x: 0; y: path.h - path.bottomLeftRadius; radiusX: path.bottomLeftRadius; radiusY: path.bottomLeftRadius }
    PathLine { x: 0; y: path.radius }
    PathArc { x: path.radius; y: 0; radiusX: path.radius; radiusY: path.radius }
}
