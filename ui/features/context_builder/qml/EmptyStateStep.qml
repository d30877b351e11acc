import QtQuick
import Brevantis.Core

// One line of the builder's "How it works" box: an icon and its text.
Item {
    id: step

    property string icon
    property color iconColor: Theme.accent
    property string text
    property bool emphasized: false

    implicitHeight: Math.max(glyph.implicitHeight, label.implicitHeight)

    Icon {
        id: glyph
        anchors.verticalCenter: parent.verticalCenter
        name: step.icon
        size: 18
        color: step.iconColor
    }
    Text {
        id: label
        anchors.left: glyph.right
        anchors.leftMargin: Theme.spacingS
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: step.text
        color: step.emphasized ? Theme.textPrimary : Theme.textSecondary
        font.family: Theme.textFamily
        font.pixelSize: Theme.bodyMedium
        font.weight: step.emphasized ? Font.DemiBold : Font.Normal
        wrapMode: Text.Wrap
    }
}
