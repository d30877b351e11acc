import QtQuick
import QtQuick.Controls
import Brevantis

// Stand-in for the message list (same signals and scrollToEnd()).
ListView {
    id: list
    objectName: "messageList"

    signal regenerateRequested
    signal focusRequested

    function scrollToEnd() {
        positionViewAtEnd()
    }

    clip: true
    spacing: Theme.spacingM
    topMargin: Theme.spacingXl
    bottomMargin: Theme.spacingXl
    ScrollBar.vertical: ScrollBar {}

    delegate: Item {
        id: row
        required property bool isUser
        required property string content
        width: ListView.view.width
        height: bubble.height
        Rectangle {
            id: bubble
            x: row.isUser ? row.width - width - Theme.spacingXl : Theme.spacingXl
            width: Math.min(text.implicitWidth, row.width * 0.7) + 2 * Theme.spacingM
            height: text.implicitHeight + 2 * Theme.spacingM
            radius: Theme.radiusL
            color: row.isUser ? Theme.filledButton : Theme.surface
            border.color: Theme.border
            Text {
                id: text
                x: Theme.spacingM
                y: Theme.spacingM
                width: Math.min(implicitWidth, row.width * 0.7)
                text: row.content
                wrapMode: Text.Wrap
                color: row.isUser ? Theme.textOnFilledButton : Theme.textPrimary
                font.family: Theme.textFamily
                font.pixelSize: Theme.messageText
            }
        }
    }
}
