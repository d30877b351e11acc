import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brevantis.Core

// The picker's model chip: the short model name, cut with an ellipsis when
// too long or when the chip is given less than its natural width, and an
// up-down chevron.
AbstractButton {
    id: chip

    property string shortName
    readonly property real chromeWidth: leftPadding + rightPadding + contentRow.spacing + chevron.implicitWidth
    // Room for the first letters and the ellipsis, and for a name of about
    // six letters.
    readonly property real minimumWidth: chromeWidth + 3 * Theme.labelLarge
    readonly property real readableWidth: chromeWidth + 6 * Theme.labelLarge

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

    // The widths above read the parts by id, so the content is made at once
    // rather than deferred; that is intended.
    // qmllint disable deferred-property-id
    contentItem: RowLayout {
        id: contentRow
        spacing: Theme.spacingXs
        Label {
            id: name
            objectName: "shortModelName"
            Layout.fillWidth: true
            text: chip.shortName
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.textPrimary
            font.pixelSize: Theme.labelLarge
        }
        Icon {
            id: chevron
            objectName: "modelChevron"
            name: "unfold_more"
        }
    }
}
