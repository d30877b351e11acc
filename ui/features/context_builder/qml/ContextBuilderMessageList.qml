import QtQuick
import QtQuick.Controls
import Brevantis.Chat
import Brevantis.Core

// The builder's chat: one bubble per message, free space below the last.
// A tap anywhere hands the focus back to the input. Only the last answer
// offers Regenerate, which does nothing on this page.
ListView {
    id: list
    objectName: "builderMessages"

    signal tapped

    function scrollToEnd(animated) {
        scroll.toEnd(animated)
    }

    clip: true
    topMargin: Theme.spacingM
    bottomMargin: 120
    leftMargin: Theme.spacingL
    rightMargin: Theme.spacingL
    Accessible.name: qsTr("Message list")
    ScrollBar.vertical: ScrollBar {}

    EndScroll {
        id: scroll
        view: list
    }

    TapHandler {
        onTapped: list.tapped()
    }

    // Each row keeps its own space below.
    delegate: ChatListItem {
        width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
        maxBubbleWidth: Math.min(width * 0.8, 760)
    }
}
