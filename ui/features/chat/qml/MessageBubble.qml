import QtQuick
import Brevantis

// Stand-in of a message bubble until the chat screens land: the same
// properties, the content as markdown.
Item {
    id: bubble

    property bool isUser: false
    property string content
    property string timeText
    property string authorLabel
    property string avatarIcon
    property color avatarColor: Theme.accent
    property int tokenCount: -1
    property bool canRegenerate: false
    property string accessibleLabel
    property real maxWidth: width
    readonly property bool offersRegenerate: canRegenerate && !isUser

    signal regenerateRequested

    implicitHeight: card.height
    Accessible.role: Accessible.StaticText
    Accessible.name: accessibleLabel

    Rectangle {
        id: card
        x: bubble.isUser ? bubble.width - width : 0
        width: Math.min(bubble.maxWidth, text.implicitWidth + 2 * Theme.spacingM)
        height: text.height + 2 * Theme.spacingM
        radius: Theme.radiusL
        color: bubble.isUser ? Theme.accent : Theme.surface
        border.color: Theme.border

        MarkdownView {
            id: text
            x: Theme.spacingM
            y: Theme.spacingM
            maxWidth: bubble.maxWidth - 2 * Theme.spacingM
            markdown: bubble.content
            textColor: bubble.isUser ? Theme.textOnAccent : Theme.textPrimary
        }
    }
}
