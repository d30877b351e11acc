import QtQuick
import QtQuick.Controls
import Brevantis.Core

// A flat action of the input's quick-action row: an icon and a label.
AbstractButton {
    id: button

    property string iconName

    leftPadding: Theme.spacingS
    rightPadding: Theme.spacingS
    topPadding: Theme.spacingXs
    bottomPadding: Theme.spacingXs
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    hoverEnabled: true
    Accessible.name: text

    background: Rectangle {
        radius: Theme.radiusM
        color: button.hovered ? Theme.surfaceVariant : "transparent"
    }

    contentItem: Row {
        spacing: Theme.spacingXs
        Icon {
            name: button.iconName
            size: 16
            color: Theme.accent
        }
        Text {
            text: button.text
            color: Theme.textSecondary
            font.family: Theme.textFamily
            font.pixelSize: Theme.labelMedium
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
