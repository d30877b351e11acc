import QtQuick
import QtQuick.Controls
import Brevantis
import BrevantisTesting

// An answer the service cut at its length limit, with the note that says so.
Page {
    background: Rectangle { color: Theme.background }

    FakeChat { id: chat }

    TestChatColumn {
        anchors.fill: parent
        chat: chat
    }

    Component.onCompleted: {
        chat.addMessage("user", "Write a launch checklist for the recipe app.", "", -1, "09:05")
        chat.addMessage("assistant", "## Launch checklist\n\n1. Freeze the feature set\n2. Run the sync tests on every platform\n"
                        + "3. Prepare the store listing and screenshots\n4. Book the"
                        + "\n\n⚠️ *This answer was cut off at the length limit, so it is incomplete.*",
                        "claude-haiku-4-5-20251001", 4096, "09:06")
    }
}
