import QtQuick
import QtQuick.Layouts
import Brevantis

// A tinted box with an icon, an optional bold title and a text: a status,
// a warning or a piece of advice. Extra items (a button) go at its right.
Rectangle {
    id: box

    enum Tone { Success, Error, Warning, Info }

    property int tone: NoticeBox.Info
    property string iconName: "info_outline"
    property string title
    property alias text: body.text
    property int textSize: Theme.bodyMedium
    default property alias trailing: trailingRow.data

    readonly property color toneColor: tone === NoticeBox.Success ? Theme.successText
                                     : tone === NoticeBox.Error ? Theme.errorText
                                     : tone === NoticeBox.Warning ? Theme.warningText : Theme.textSecondary

    implicitHeight: row.implicitHeight + 2 * Theme.spacingM
    radius: Theme.radiusM
    color: tone === NoticeBox.Success ? Theme.successGround
         : tone === NoticeBox.Error ? Theme.errorGround
         : tone === NoticeBox.Warning ? Theme.warningGround : Theme.surfaceVariant
    border.width: 1
    border.color: Qt.rgba(toneColor.r, toneColor.g, toneColor.b, 0.4)

    RowLayout {
        id: row
        x: Theme.spacingM
        y: Theme.spacingM
        width: box.width - 2 * Theme.spacingM
        spacing: Theme.spacingS

        Icon {
            Layout.alignment: Qt.AlignTop
            name: box.iconName
            size: 20
            color: box.toneColor
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXs
            Text {
                Layout.fillWidth: true
                visible: box.title.length > 0
                text: box.title
                color: box.toneColor
                font.family: Theme.textFamily
                font.pixelSize: Theme.bodyMedium
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
            }
            Text {
                id: body
                objectName: "noticeText"
                Layout.fillWidth: true
                color: box.title.length > 0 ? Theme.textPrimary : box.toneColor
                font.family: Theme.textFamily
                font.pixelSize: box.textSize
                wrapMode: Text.Wrap
            }
        }
        RowLayout {
            id: trailingRow
            spacing: Theme.spacingS
        }
    }
}
