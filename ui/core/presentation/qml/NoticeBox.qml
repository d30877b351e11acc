import QtQuick
import Brevantis.Core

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

    // Read out as one item: its title and its text.
    Accessible.role: Accessible.StaticText
    Accessible.name: title.length > 0 ? title + ": " + text : text

    radius: Theme.radiusM
    color: tone === NoticeBox.Success ? Theme.successGround
         : tone === NoticeBox.Error ? Theme.errorGround
         : tone === NoticeBox.Warning ? Theme.warningGround : Theme.surfaceVariant
    border.width: 1
    border.color: Qt.rgba(toneColor.r, toneColor.g, toneColor.b, 0.4)

    // Plain positioning rather than layouts: a wrapped text then reports
    // the height it really takes.
    implicitHeight: Math.max(texts.height, trailingRow.height, glyph.height) + 2 * Theme.spacingM

    Icon {
        id: glyph
        x: Theme.spacingM
        y: Theme.spacingM
        name: box.iconName
        size: 20
        color: box.toneColor
    }
    Column {
        id: texts
        x: glyph.x + glyph.width + Theme.spacingS
        y: Theme.spacingM
        width: trailingRow.x - x - (trailingRow.width > 0 ? Theme.spacingM : 0)
        spacing: Theme.spacingXs
        Text {
            width: parent.width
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
            width: parent.width
            color: box.title.length > 0 ? Theme.textPrimary : box.toneColor
            font.family: Theme.textFamily
            font.pixelSize: box.textSize
            wrapMode: Text.Wrap
        }
    }
    Row {
        id: trailingRow
        x: box.width - Theme.spacingM - width
        anchors.verticalCenter: parent.verticalCenter
        spacing: Theme.spacingS
    }
}
