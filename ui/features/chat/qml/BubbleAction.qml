import QtQuick
import QtQuick.Controls
import Brevantis.Core

// A small action under a bubble's text: an icon and a label.
AbstractButton {
    id: action

    property string iconName
    // On the user's accent bubble the action is drawn in white.
    property bool inverted: false
    readonly property color tint: inverted ? Theme.textOnAccent : Theme.textSecondary

    leftPadding: Theme.spacingS
    rightPadding: Theme.spacingS
    topPadding: Theme.spacingXs
    bottomPadding: Theme.spacingXs
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    hoverEnabled: true
    Accessible.name: text

    background: Rectangle {
        radius: Theme.radiusS
        color: action.hovered ? Qt.rgba(action.tint.r, action.tint.g, action.tint.b, 0.12) : "transparent"
    }

    contentItem: Row {
        spacing: Theme.spacingXs
        Icon {
            name: action.iconName
            size: 14
            color: action.tint
        }
        Text {
            text: action.text
            color: action.tint
            font.family: Theme.textFamily
            font.pixelSize: Theme.labelSmall
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
