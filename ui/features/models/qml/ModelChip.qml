import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brevantis

// The picker's model chip: the short model name, cut with an ellipsis when
// too long, and an up-down chevron.
AbstractButton {
    id: chip

    property string shortName

    implicitWidth: Math.min(200, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: 36
    leftPadding: Theme.spacingM
    rightPadding: Theme.spacingS
    Accessible.role: Accessible.Button
    Accessible.name: "Select model. Current: " + shortName

    background: Rectangle {
        radius: height / 2
        color: chip.hovered ? Theme.surfaceVariant : Theme.surface
        border.color: Theme.border
    }

    contentItem: RowLayout {
        spacing: Theme.spacingXs
        Label {
            objectName: "shortModelName"
            Layout.fillWidth: true
            text: chip.shortName
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.textPrimary
            font.pixelSize: Theme.labelLarge
        }
        Icon {
            name: "unfold_more"
        }
    }
}
