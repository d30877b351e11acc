import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brevantis.Core
import Brevantis.Models

// One model in the model dialog: a square (filled with a check when
// current), the display name, and the second line when there is one.
AbstractButton {
    id: row

    property string name
    property string detail
    property bool current: false

    padding: Theme.spacingM
    Accessible.role: Accessible.Button
    Accessible.name: name
    Accessible.checkable: true
    Accessible.checked: current

    background: Rectangle {
        radius: Theme.radiusM
        color: row.current ? ModelServiceLooks.tint(Theme.accent, 0.1)
                           : row.hovered ? Theme.surfaceVariant : "transparent"
        border.color: row.current ? Theme.accent : Theme.border
        border.width: row.current ? 2 : 1
    }

    contentItem: RowLayout {
        spacing: Theme.spacingM
        Rectangle {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 1
            implicitWidth: 20
            implicitHeight: 20
            radius: Theme.radiusS
            color: row.current ? Theme.accent : "transparent"
            border.color: row.current ? Theme.accent : Theme.muted
            border.width: row.current ? 0 : 2
            Icon {
                anchors.centerIn: parent
                visible: row.current
                name: "check"
                size: 16
                color: Theme.textOnAccent
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXs
            Label {
                Layout.fillWidth: true
                text: row.name
                elide: Text.ElideRight
                color: Theme.textPrimary
                font.pixelSize: Theme.bodyLarge
                font.weight: row.current ? Font.DemiBold : Font.Normal
            }
            Label {
                objectName: "modelSecondLine"
                Layout.fillWidth: true
                visible: row.detail.length > 0
                text: row.detail
                wrapMode: Text.Wrap
                color: Theme.textSecondary
                font.pixelSize: Theme.bodySmall
            }
        }
    }
}
