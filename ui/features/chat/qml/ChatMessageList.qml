import QtQuick
import QtQuick.Controls
import Brevantis.Chat
import Brevantis.Core

// The open conversation's messages, and the typing indicator or streaming
// bubble while an answer is on its way. The model is keyed by id, so adding
// a message or a chunk of the answer leaves every other bubble as it is.
ListView {
    id: list
    objectName: "messageList"

    signal regenerateRequested
    signal focusRequested

    // Whether the end stays in view when the content or the view's size
    // changes: true until the user scrolls away from the end.
    property bool followsEnd: true

    // Animated: over 300 ms; otherwise at once.
    function scrollToEnd(animated) {
        followsEnd = true
        scroll.toEnd(animated)
    }

    // Rows laid out while the list scrolls to its end are caught up with
    // when the scroll ends.
    function keepEnd() {
        if (followsEnd && !scroll.running)
            scroll.toEnd(false)
    }

    onMovementEnded: followsEnd = atYEnd
    onContentHeightChanged: keepEnd()
    onHeightChanged: keepEnd()

    clip: true
    leftMargin: Theme.spacingXl
    rightMargin: Theme.spacingXl
    topMargin: Theme.spacingXl
    bottomMargin: 120
    cacheBuffer: 100
    boundsBehavior: Flickable.StopAtBounds
    Accessible.name: qsTr("Message list")

    ScrollBar.vertical: ScrollBar {}

    EndScroll {
        id: scroll
        view: list
        onFinished: list.keepEnd()
    }

    TapHandler {
        onTapped: list.focusRequested()
    }

    // Qt 6.4's qmllint does not see the document's ids from a delegate.
    // qmllint disable unqualified
    delegate: ChatListItem {
        width: list.width - list.leftMargin - list.rightMargin
        maxBubbleWidth: Math.min(width * 0.85, 760)
        onRegenerateRequested: list.regenerateRequested()
    }
    // qmllint enable unqualified
}
