import QtQuick
import QtQuick.Controls
import Brevantis.Core

// One segment of MarkdownView: prose (kind "text", its html), block quotes
// with a bar at their side (kind "quote", its html), a code block (kind
// "code", its text) or a block of a text too long for markdown (kind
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

    // In the room the quote's indent leaves at its left.
    Rectangle {
        objectName: "quoteBar"
        visible: segment.kind === "quote"
        x: 2
        y: prose.y
        width: 3
        height: prose.height
        radius: 1
        color: Theme.muted
    }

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
        height: codeView.height + 2 * Theme.spacingM
        radius: Theme.radiusM
        color: segment.codeGround
        border.color: Theme.border
        border.width: 1
        clip: true

        // A long line scrolls sideways rather than wrapping, so that every
        // line keeps its indentation. The bar under the code scrolls it; a
        // drag over the code selects text.
        Flickable {
            id: codeView
            objectName: "codeView"
            readonly property bool scrolls: contentWidth > width

            x: Theme.spacingM
            y: Theme.spacingM
            width: box.width - 2 * Theme.spacingM
            height: code.implicitHeight + (scrolls ? sideways.height : 0)
            contentWidth: code.implicitWidth
            contentHeight: code.implicitHeight
            interactive: false
            clip: true

            TextEdit {
                id: code
                text: segment.text
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                color: segment.textColor
                selectionColor: Theme.accent
                font.family: Theme.monoFamily
                font.pixelSize: Theme.bodyMedium
            }

            ScrollBar.horizontal: ScrollBar {
                id: sideways
                policy: codeView.scrolls ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            }
        }
    }
}
