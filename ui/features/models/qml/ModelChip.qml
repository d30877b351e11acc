import QtQuick
import QtQuick.Controls
import Brevantis

// The picker's model chip: the short model name, cut with an ellipsis when
// too long, and an up-down chevron.
AbstractButton {
    id: chip

    property string shortName

    implicitWidth: Math.min(200, label.implicitWidth + chevron.width + 2 * Theme.spacingM + Theme.spacingXs)
    implicitHeight: 36
    Accessible.role: Accessible.Button
    Accessible.name: "Select model. Current: " + shortName

    background: Rectangle {
        radius: height / 2
        color: chip.hovered ? Theme.surfaceVariant : Theme.surface
        border.color: Theme.border
    }

    contentItem: Item {
        Label {
            id: label
            objectName: "shortModelName"
            anchors.left: parent.left
            anchors.leftMargin: Theme.spacingM
            anchors.right: chevron.left
            anchors.rightMargin: Theme.spacingXs
            anchors.verticalCenter: parent.verticalCenter
            text: chip.shortName
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.textPrimary
            font.pixelSize: Theme.labelLarge
        }
        Icon {
            id: chevron
            name: "unfold_more"
            anchors.right: parent.right
            anchors.rightMargin: Theme.spacingS
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
