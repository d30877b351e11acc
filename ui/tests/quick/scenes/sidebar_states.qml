import QtQuick
import Brevantis
import BrevantisTesting

// The conversation sidebar loading, failed, empty and with a list.
Rectangle {
    color: Theme.background

    FakeHomeChat { id: chat }
    Component.onCompleted: {
        chat.setConversations([{id: "c1", title: "Planning the autumn release of the desktop client"},
                               {id: "c2", title: "Budget review"}])
        chat.switchToConversation("c1")
    }

    Row {
        anchors.fill: parent
        // All four fit the narrower window too.
        spacing: Theme.spacingS

        ChatSidebar { open: true; height: parent.height; loading: true; conversations: chat.conversations.model }
        ChatSidebar { open: true; height: parent.height; errorText: "disk full" }
        ChatSidebar { open: true; height: parent.height }
        ChatSidebar { open: true; height: parent.height; conversations: chat.conversations.model; selectedId: "c1" }
    }
}
