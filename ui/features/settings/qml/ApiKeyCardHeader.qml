import QtQuick
import QtQuick.Layouts
import Brevantis.Core
import Brevantis.Settings

// The key card's header: the service's icon and colour, the title, and
// where to get a key (beside the title, or below it for a long address).
ColumnLayout {
    id: header

    required property ApiKeyCard card

    spacing: Theme.spacingS

    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.spacingM

        Rectangle {
            width: 40
            height: 40
            radius: Theme.radiusM
            color: Qt.rgba(iconGlyph.color.r, iconGlyph.color.g, iconGlyph.color.b, 0.15)
            Icon {
                id: iconGlyph
                anchors.centerIn: parent
                name: header.card.iconName
                size: 24
                color: header.card.color
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: header.card.title
                color: Theme.textPrimary
                font.family: Theme.displayFamily
                font.pixelSize: Theme.displaySmall
                font.weight: Theme.displayMediumWeight
                elide: Text.ElideRight
            }
            Text {
                Layout.fillWidth: true
                visible: !header.card.keyPageLineBelow
                text: header.card.keyPageLine
                color: Theme.textSecondary
                font.family: Theme.textFamily
                font.pixelSize: Theme.bodySmall
                elide: Text.ElideRight
            }
        }
    }
    Text {
        Layout.fillWidth: true
        visible: header.card.keyPageLineBelow
        text: header.card.keyPageLine
        color: Theme.textSecondary
        font.family: Theme.textFamily
        font.pixelSize: Theme.bodySmall
        wrapMode: Text.WrapAnywhere
    }
}
