import QtQuick
import QtQuick.Controls
import Brevantis
import BrevantisTesting

// The chat column with no messages yet.
Page {
    background: Rectangle { color: Theme.background }

    FakeChat { id: chat }

    TestChatColumn {
        anchors.fill: parent
        chat: chat
    }
}
