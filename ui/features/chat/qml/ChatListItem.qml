import QtQuick
import Brevantis.Chat
import Brevantis.Core

// One row of ChatMessageList: a message's bubble, the typing indicator or
// the streaming bubble, with 16 of space below.
Item {
    id: row

    required property int index
    required property string key
    required property string kind
    required property bool isUser
    required property string content
    required property string cutNote
    required property string copyText
    required property string timeText
    required property string authorLabel
    required property string avatarIcon
    required property string avatarColor
    required property int tokenCount
    required property bool canRegenerate
    required property string accessibleLabel
    // The widest a bubble may be.
    property real maxBubbleWidth: width

    signal regenerateRequested

    objectName: key
    implicitHeight: loader.height + Theme.spacingM

    Loader {
        id: loader
        width: row.width
        sourceComponent: row.kind === "message" ? messageBubble
                       : row.kind === "streaming" ? streamingBubble : typingIndicator
    }

    // Qt 6.4's qmllint does not see the document's ids from inside its
    // inline components; the bindings below are sound.
    // qmllint disable unqualified
    Component {
        id: messageBubble
        MessageBubble {
            objectName: "bubble_" + row.key.substring("message_".length)
            isUser: row.isUser
            content: row.content
            cutNote: row.cutNote
            copyText: row.copyText
            timeText: row.timeText
            authorLabel: row.authorLabel
            avatarIcon: row.avatarIcon
            avatarColor: row.isUser ? Theme.accent : row.avatarColor
            tokenCount: row.tokenCount
            canRegenerate: row.canRegenerate
            accessibleLabel: row.accessibleLabel
            maxWidth: row.maxBubbleWidth
            onRegenerateRequested: row.regenerateRequested()
        }
    }

    Component {
        id: streamingBubble
        StreamingMessageBubble {
            objectName: "streaming_bubble"
            content: row.content
            cutNote: row.cutNote
            maxWidth: row.maxBubbleWidth
        }
    }

    Component {
        id: typingIndicator
        Item {
            implicitHeight: indicator.implicitHeight
            TypingIndicator {
                id: indicator
            }
        }
    }
    // qmllint enable unqualified
}
