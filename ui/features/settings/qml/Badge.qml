import QtQuick
import Brevantis.Core

// A small outlined label beside a title ("DEFAULT", "LOCAL", "CLOUD").
Rectangle {
    id: badge

    property alias text: label.text
    property color tint: Theme.accent
    // What the badge lies on: a card's ground.
    property color ground: Theme.surface

    implicitWidth: label.implicitWidth + 2 * Theme.spacingS
    implicitHeight: label.implicitHeight + Theme.spacingXs
    radius: Theme.radiusS
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.15)
    border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.6)

    Text {
        id: label
        anchors.centerIn: parent
        objectName: "badgeText"
        // The tint's shade that reads on the tinted ground.
        color: Contrast.readable(badge.tint, Qt.tint(badge.ground, badge.color))
        font.family: Theme.textFamily
        font.pixelSize: 10
        font.weight: Font.Bold
        font.letterSpacing: 0.5
    }
}
