import QtQuick
import QtQuick.Controls
import Brevantis
import BrevantisTesting

// An answer arriving: the streaming bubble and the input's stop form.
Page {
    background: Rectangle { color: Theme.background }

    FakeChat { id: chat }

    TestChatColumn {
        anchors.fill: parent
        chat: chat
    }

    Component.onCompleted: {
        chat.addMessage("user", "Summarise the plan for the release in three points.", "", -1, "15:07")
        chat.startSending()
        chat.streamChunk("Here is the plan:\n\n1. **Freeze** the feature list on Monday\n2. Run the full test suite on")
    }
}
