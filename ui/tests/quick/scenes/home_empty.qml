import QtQuick
import Brevantis
import BrevantisTesting

// The home page at the start: no messages, the context panel open.
Item {
    FakeHomeChat { id: chat; mode: "anonymous" }
    HomePage {
        anchors.fill: parent
        chat: chat
        context: QtObject { readonly property string mode: chat.mode }
        connectivity: QtObject {
            readonly property bool online: true
            readonly property bool ollamaSelected: true
        }
    }
}
