import QtQuick
import QtQuick.Controls
import Brevantis
import BrevantisTesting

// An answer longer than a bubble lays out: its start, then the note that the
// rest is not shown and that Copy copies it whole.
Page {
    background: Rectangle { color: Theme.background }

    FakeChat { id: chat }

    TestChatColumn {
        anchors.fill: parent
        chat: chat
    }

    Component.onCompleted: {
        const sentence = "The answer goes on with the same words for a very long time. "
        chat.addMessage("user", "Write as much as you can.", "", -1, "08:01")
        chat.addMessage("assistant", sentence.repeat(Math.ceil(520000 / sentence.length)), "llama3.2", -1, "08:02")
    }
}
