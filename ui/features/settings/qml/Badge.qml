import QtQuick
import Brevantis.Core

// A small outlined label beside a title ("DEFAULT", "LOCAL", "CLOUD").
Rectangle {
    id: badge

    property alias text: label.text
    property color tint: Theme.accent

    implicitWidth: label.implicitWidth + 2 * Theme.spacingS
    implicitHeight: label.implicitHeight + Theme.spacingXs
    radius: Theme.radiusS
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.15)
    border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.6)

    Text {
        id: label
        anchors.centerIn: parent
        color: Theme.dark ? badge.tint : Qt.darker(badge.tint, 1.6)
        font.family: Theme.textFamily
        font.pixelSize: 10
        font.weight: Font.Bold
        font.letterSpacing: 0.5
    }
}
