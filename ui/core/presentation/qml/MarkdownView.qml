import QtQuick
import Brevantis.Core

// A message's markdown, laid out segment by segment: rich text for prose and
// a bordered box for each code block. Selectable; links do nothing. As the
// text grows, only the segments that changed are laid out again.
Column {
    id: view

    property string markdown
    property color textColor: Theme.textPrimary
    property color codeGround: Theme.codeGround
    // Every line break shows as one, as in a text the user typed.
    property bool keepLineBreaks: false
    // Block quotes with a bar at their side (else indented italics only).
    property bool quoteBars: false
    // The widest the text may be; the view shrinks to shorter text.
    property real maxWidth: 600

    spacing: Theme.spacingS

    // The layout puts a line's extra space below it; prose moves down by half
    // of it, so that a paragraph has as much room above as below.
    readonly property real halfLeading: (document.lineHeightFactor - 1) / 2 * metrics.height

    FontMetrics {
        id: metrics
        font.family: Theme.textFamily
        font.pixelSize: Theme.messageText
    }

    Repeater {
        model: MarkdownDocument {
            id: document
            keepLineBreaks: view.keepLineBreaks
            quoteBars: view.quoteBars
            markdown: view.markdown
            textColor: view.textColor
            codeGround: view.codeGround
        }

        // Qt 6.4's qmllint cannot tell that a delegate sees the ids of its
        // document; the bindings below are sound.
        // qmllint disable unqualified
        delegate: MarkdownSegment {
            textColor: view.textColor
            codeGround: view.codeGround
            maxWidth: view.maxWidth
            halfLeading: view.halfLeading
        }
        // qmllint enable unqualified
    }
}
