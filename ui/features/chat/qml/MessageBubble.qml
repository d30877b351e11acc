import QtQuick
import Brevantis.Chat
import Brevantis.Core

// One stored message: the user's at the right on the accent gradient, every
// other at the left on the card colour; markdown inside; Copy (and, on the
// last answer, Regenerate) while the pointer is over it; the footer below.
// A user's bubble fades and slides in when it is created.
Item {
    id: bubble

    property bool isUser: false
    // What the bubble lays out: the message, or its start when it is too
    // long (see cutNote).
    property string content
    // The note under a cut text; empty when content is the whole message.
    property string cutNote
    // What Copy copies: the whole message.
    property string copyText
    property string timeText
    property string authorLabel
    property string avatarIcon
    property color avatarColor: Theme.accent
    property int tokenCount: -1
    property bool canRegenerate: false
    property string accessibleLabel
    // The widest the bubble may be.
    property real maxWidth: width
    readonly property bool hovered: hover.hovered
    readonly property bool offersRegenerate: canRegenerate && !isUser

    signal regenerateRequested

    implicitHeight: column.height
    Accessible.role: Accessible.StaticText
    Accessible.name: accessibleLabel

    HoverHandler {
        id: hover
    }

    Column {
        id: column
        x: bubble.isUser ? bubble.width - width : 0
        spacing: Theme.spacingS
        opacity: 1

        Item {
            id: box
            objectName: "bubbleBox"
            anchors.right: bubble.isUser ? parent.right : undefined
            width: Math.max(text.width, note.width, actionsArea.width) + 2 * Theme.spacingM
            height: text.height + note.height + actionsArea.height + 2 * Theme.spacingM

            BubbleShape {
                anchors.fill: parent
                radius: Theme.radiusL
                bottomLeftRadius: bubble.isUser ? Theme.radiusL : Theme.radiusS
                bottomRightRadius: bubble.isUser ? Theme.radiusS : Theme.radiusL
                fillColor: Theme.surface
                gradientStart: bubble.isUser ? Theme.accentGradientStart : Theme.surface
                gradientEnd: bubble.isUser ? Theme.accentGradientEnd : Theme.surface
                borderColor: bubble.isUser ? "transparent" : Theme.border
                borderWidth: bubble.isUser ? 0 : 1
            }

            MarkdownView {
                id: text
                x: Theme.spacingM
                y: Theme.spacingM
                markdown: bubble.content
                // The user's own text reads as it was typed.
                keepLineBreaks: bubble.isUser
                maxWidth: bubble.maxWidth - 2 * Theme.spacingM
                textColor: bubble.isUser ? Theme.textOnAccent : Theme.textPrimary
                codeGround: bubble.isUser ? Theme.codeGroundOnAccent : Theme.codeGround
            }

            CutNote {
                id: note
                objectName: "cutNote"
                anchors.top: text.bottom
                x: Theme.spacingM
                text: bubble.cutNote
                maxWidth: bubble.maxWidth - 2 * Theme.spacingM
                color: bubble.isUser ? Theme.textOnAccent : Theme.textSecondary
            }

            // The hover actions, growing in under the text. Hidden, they
            // take no room, so that a short text makes a narrow bubble.
            Item {
                id: actionsArea
                objectName: "hoverActions"
                anchors.top: note.bottom
                x: bubble.isUser ? box.width - Theme.spacingM - width : Theme.spacingM
                width: bubble.hovered || height > 0 ? actions.width : 0
                height: bubble.hovered ? actions.height + Theme.spacingM : 0
                clip: true

                Behavior on height {
                    NumberAnimation { duration: Theme.durationShort; easing.type: Easing.OutQuad }
                }

                Row {
                    id: actions
                    y: Theme.spacingM
                    spacing: Theme.spacingS

                    BubbleAction {
                        objectName: "copyAction"
                        iconName: "content_copy"
                        text: qsTr("Copy")
                        inverted: bubble.isUser
                        onClicked: {
                            Clipboard.copy(bubble.copyText)
                            SnackBars.show(qsTr("Message copied to clipboard"), SnackBars.Success, 2000)
                        }
                    }
                    BubbleAction {
                        objectName: "regenerateAction"
                        visible: bubble.offersRegenerate
                        iconName: "refresh"
                        text: qsTr("Regenerate")
                        onClicked: bubble.regenerateRequested()
                    }
                }
            }
        }

        MessageFooter {
            anchors.right: bubble.isUser ? parent.right : undefined
            isUser: bubble.isUser
            authorLabel: bubble.authorLabel
            avatarIcon: bubble.avatarIcon
            avatarColor: bubble.avatarColor
            timeText: bubble.timeText
            tokenCount: bubble.tokenCount
            opacity: bubble.hovered ? 1 : 0.7

            Behavior on opacity {
                NumberAnimation { duration: Theme.durationShort }
            }
        }
    }

    // The entrance of a user's bubble.
    ParallelAnimation {
        running: bubble.isUser
        NumberAnimation {
            target: column
            property: "opacity"
            from: 0
            to: 1
            duration: Theme.durationEntrance
            easing.type: Easing.OutQuad
        }
        NumberAnimation {
            target: slide
            property: "y"
            from: column.height / 10
            to: 0
            duration: Theme.durationEntrance
            easing.type: Easing.OutCubic
        }
    }
    transform: Translate {
        id: slide
    }
}
