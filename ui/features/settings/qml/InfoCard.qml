import QtQuick
import QtQuick.Layouts
import Brevantis.Core
import Brevantis.Settings

// A model service described: its icon on a tinted tile, its name with a
// badge, and a description.
Rectangle {
    id: card

    property string iconName
    property string title
    property string description
    property string badge
    property color tint

    implicitHeight: row.implicitHeight + 2 * Theme.spacingM
    radius: Theme.radiusM
    color: Theme.surface
    border.color: Theme.border

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: Theme.spacingM
        spacing: Theme.spacingM

        Rectangle {
            Layout.alignment: Qt.AlignTop
            width: 40
            height: 40
            radius: Theme.radiusM
            color: Qt.rgba(card.tint.r, card.tint.g, card.tint.b, 0.15)
            Icon {
                anchors.centerIn: parent
                name: card.iconName
                size: 22
                color: Theme.dark ? card.tint : Qt.darker(card.tint, 1.4)
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXs
            Row {
                spacing: Theme.spacingS
                Text {
                    text: card.title
                    color: Theme.textPrimary
                    font.family: Theme.textFamily
                    font.pixelSize: Theme.bodyLarge
                    font.weight: Font.DemiBold
                }
                Badge {
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.badge
                    tint: card.tint
                }
            }
            Text {
                Layout.fillWidth: true
                text: card.description
                color: Theme.textSecondary
                font.family: Theme.textFamily
                font.pixelSize: Theme.bodySmall
                wrapMode: Text.Wrap
            }
        }
    }
}
