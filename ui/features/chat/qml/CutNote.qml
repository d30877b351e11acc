import QtQuick
import Brevantis.Core

// The plain note under a bubble's text when only the text's start is shown;
// no room at all when the whole text is.
Text {
    // The widest the note may be.
    property real maxWidth: 600

    visible: text !== ""
    width: Math.min(implicitWidth, maxWidth)
    height: visible ? implicitHeight : 0
    topPadding: Theme.spacingS
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    color: Theme.textSecondary
    font.family: Theme.textFamily
    font.pixelSize: Theme.bodySmall
    font.italic: true
}
