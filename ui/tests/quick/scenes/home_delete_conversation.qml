import QtQuick
import Brevantis
import "parts"

// Deleting a conversation, asked over an answer with a code block.
HomeScene {
    Component.onCompleted: {
        chat.addMessage("user", "How do I build it?")
        chat.addMessage("assistant", "Build it with:\n\n```\ncmake -S . -B build -G Ninja\ncmake --build build -j 3\n```\n\n"
                                     + "Then run the tests.")
        Dialogs.ask({title: qsTr("Delete Conversation?"),
                     text: qsTr("Are you sure you want to delete \"%1\"? This action cannot be undone.").arg("Build steps"),
                     confirmText: qsTr("Delete"), destructive: true}, () => {})
    }
}
