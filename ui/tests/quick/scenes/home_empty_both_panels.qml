import QtQuick
import Brevantis
import BrevantisTesting

// The home page with no messages and both side panels open: the empty
// state's chips wrap in the narrow chat column.
Item {
    FakeHomeChat { id: chat; mode: "anonymous" }
    Component.onCompleted: chat.setConversations([{id: "c1", title: "Budget review"},
                                                  {id: "c2", title: "Recipe ideas for the team lunch"}])
    HomePage {
        anchors.fill: parent
        sidebarOpen: true
        chat: chat
        conversations: chat.conversations
        context: QtObject { readonly property string mode: chat.mode }
        connectivity: QtObject {
            readonly property bool online: true
            readonly property bool ollamaSelected: true
        }
    }
}
