import QtQuick
import Brevantis

// One segment of MarkdownView: prose (kind "text", its html), a code block
// (kind "code", its text) or a block of a text too long for markdown (kind
// "plain", its text).
Item {
    id: segment

    required property string kind
    required property string html
    required property string text
    property color textColor: Theme.textPrimary
    property color codeGround: Theme.codeGround
    property real maxWidth: 600
    // How far prose moves down in its segment (see MarkdownView).
    property real halfLeading: 0
    readonly property bool isCode: kind === "code"
    readonly property bool isPlain: kind === "plain"

    implicitWidth: isCode ? box.width : prose.width
    implicitHeight: isCode ? box.height : prose.height

    TextEdit {
        id: prose
        objectName: "prose"
        y: segment.isPlain ? 0 : segment.halfLeading
        visible: !segment.isCode
        text: segment.isPlain ? segment.text : segment.html
        textFormat: segment.isPlain ? TextEdit.PlainText : TextEdit.RichText
        readOnly: true
        selectByMouse: true
        wrapMode: TextEdit.Wrap
        width: Math.min(implicitWidth, segment.maxWidth)
        color: segment.textColor
        selectionColor: Theme.accent
        font.family: Theme.textFamily
        font.pixelSize: Theme.messageText
    }

    Rectangle {
        id: box
        visible: segment.isCode
        width: Math.min(code.implicitWidth + 2 * Theme.spacingM, segment.maxWidth)
        height: code.implicitHeight + 2 * Theme.spacingM
        radius: Theme.radiusM
        color: segment.codeGround
        border.color: Theme.border
        border.width: 1
        clip: true

        TextEdit {
            id: code
            x: Theme.spacingM
            y: Theme.spacingM
            width: box.width - 2 * Theme.spacingM
            text: segment.text
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.WrapAnywhere
            color: segment.textColor
            selectionColor: Theme.accent
            font.family: Theme.monoFamily
            font.pixelSize: Theme.bodyMedium
        }
    }
}
