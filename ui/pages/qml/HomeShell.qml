import QtQuick
import QtQuick.Controls
import Brevantis

// The page of "/homescreen" until the home page proper is built: the chat
// column's message list and input, not yet connected to a chat.
Page {
    objectName: "homeShell"
    background: Rectangle { color: Theme.background }

    Column {
        anchors.fill: parent

        ChatMessageList {
            width: parent.width
            height: parent.height - input.height
        }

        ChatInput {
            id: input
            width: parent.width
        }
    }
}
