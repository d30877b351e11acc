import QtQuick
import Brevantis
import BrevantisTesting

// A home page over a scripted chat with a few conversations and messages,
// both panels open; scenes set the chat's state and the connectivity.
Item {
    id: scene

    property alias chat: chat
    property alias page: page
    property var online: true
    property bool ollamaSelected: false

    FakeHomeChat { id: chat; mode: "global" }
    HomePage {
        id: page
        anchors.fill: parent
        sidebarOpen: true
        chat: chat
        conversations: chat.conversations
        context: QtObject { readonly property string mode: chat.mode }
        connectivity: QtObject {
            readonly property var online: scene.online
            readonly property bool ollamaSelected: scene.ollamaSelected
        }
    }

    Component.onCompleted: {
        chat.setConversations([{id: "c1", title: "Planning the autumn release of the desktop client and its installer"},
                               {id: "c2", title: "Budget review"},
                               {id: "c3", title: "Recipe ideas for the team lunch"}])
        chat.switchToConversation("c1")
        chat.addMessage("user", "Can you summarise what is left before the autumn release?")
        chat.addMessage("assistant", "Three things are left: the installer for the desktop client, the translated "
                        + "help pages, and a last round of testing on the older machines.")
        chat.addMessage("user", "Which of these should we start with?")
    }
}
