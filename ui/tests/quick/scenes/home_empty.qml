import QtQuick
import Brevantis
import BrevantisTesting

// The home page at the start: no messages, the context panel open, the
// sidebar closed over stored conversations (nothing of it shows).
Item {
    FakeHomeChat { id: chat; mode: "anonymous" }
    Component.onCompleted: chat.setConversations([{id: "c1", title: "Budget review"},
                                                  {id: "c2", title: "Recipe ideas for the team lunch"}])
    HomePage {
        anchors.fill: parent
        chat: chat
        conversations: chat.conversations
        context: QtObject { readonly property string mode: chat.mode }
        connectivity: QtObject {
            readonly property bool online: true
            readonly property bool ollamaSelected: true
        }
    }
}
