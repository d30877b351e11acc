import QtQuick
import Brevantis.Core

// A pill of the empty state: its icon and label, filled with the accent
// colour while selected.
Rectangle {
    id: chip

    property string iconName
    property alias text: label.text
    property bool selected: false

    signal tapped

    implicitWidth: row.implicitWidth + 2 * Theme.spacingL
    implicitHeight: row.implicitHeight + 2 * Theme.spacingM
    radius: Theme.radiusCard
    color: selected ? Theme.filledButton : (area.containsMouse ? Theme.surfaceVariant : Theme.surface)
    border.width: selected ? 2 : 1
    border.color: selected ? Theme.accent : Theme.border

    Accessible.role: Accessible.Button
    Accessible.name: label.text
    Accessible.checkable: true
    Accessible.checked: selected

    Row {
        id: row
        anchors.centerIn: parent
        spacing: Theme.spacingS
        Icon {
            name: chip.iconName
            size: 20
            color: chip.selected ? Theme.textOnAccent : Theme.accent
        }
        Text {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            color: chip.selected ? Theme.textOnAccent : Theme.textPrimary
            font.family: Theme.textFamily
            font.pixelSize: Theme.bodyMedium
            font.weight: chip.selected ? Font.DemiBold : Font.Medium
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: chip.tapped()
    }
}
