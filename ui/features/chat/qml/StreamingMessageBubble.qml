import QtQuick
import Brevantis.Chat
import Brevantis.Core

// The answer while it arrives: a bubble in the style of an answer holding
// the text so far, and a blinking cursor under it. No footer, no actions.
Item {
    id: bubble
    objectName: "streamingBubble"

    // The answer so far, or its start when it is too long (see cutNote).
    property string content
    // The note under a cut answer; empty while all of it is shown.
    property string cutNote
    property real maxWidth: width

    implicitHeight: column.height
    Accessible.role: Accessible.StaticText
    Accessible.name: qsTr("Streaming assistant message")
    Accessible.description: content

    Column {
        id: column
        spacing: Theme.spacingXs

        Item {
            width: Math.max(100, Math.max(text.width, note.width) + 2 * Theme.spacingM)
            height: Math.max(50, text.height + note.height + 2 * Theme.spacingM)

            BubbleShape {
                anchors.fill: parent
                radius: Theme.radiusL
                bottomLeftRadius: Theme.radiusS
                fillColor: Theme.surface
                borderColor: Theme.border
                borderWidth: 1
            }

            MarkdownView {
                id: text
                objectName: "streamingText"
                x: Theme.spacingM
                y: Theme.spacingM
                markdown: bubble.content
                maxWidth: bubble.maxWidth - 2 * Theme.spacingM
            }

            CutNote {
                id: note
                objectName: "cutNote"
                anchors.top: text.bottom
                x: Theme.spacingM
                text: bubble.cutNote
                maxWidth: bubble.maxWidth - 2 * Theme.spacingM
            }
        }

        Rectangle {
            objectName: "streamingCursor"
            width: 8
            height: 16
            radius: 2
            color: Theme.accent

            SequentialAnimation on opacity {
                loops: Animation.Infinite
                running: bubble.visible
                NumberAnimation { from: 0.3; to: 1; duration: 800; easing.type: Easing.InOutQuad }
                NumberAnimation { from: 1; to: 0.3; duration: 800; easing.type: Easing.InOutQuad }
            }
        }
    }
}
