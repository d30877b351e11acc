import QtQuick
import QtQuick.Layouts
import Brevantis

// The message list over the input, as the home page lays them out, wired to
// a FakeChat, for the screen tests, scenes and benchmarks of the two
// components without the rest of the page.
Item {
    id: panel

    property var chat
    readonly property alias input: input
    readonly property alias list: list

    function send() {
        const text = input.text.trim()
        if (text.length === 0)
            return
        panel.chat.sendMessage(text)
        input.clear()
        input.focusInput()
        scrollLater.restart()
    }

    // New rows are laid out first, then the end is shown.
    Timer {
        id: scrollLater
        interval: 0
        onTriggered: list.scrollToEnd(true)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ChatMessageList {
            id: list
            Layout.fillWidth: true
            Layout.fillHeight: true
            model: panel.chat.messages
            onRegenerateRequested: panel.chat.regenerateLastMessage()
            onFocusRequested: input.focusInput()
            onCountChanged: scrollLater.restart()
        }

        ChatInput {
            id: input
            Layout.fillWidth: true
            streaming: panel.chat.streaming
            onSendRequested: panel.send()
            onStopRequested: panel.chat.cancelStreaming()
            // Typing while an answer is on its way stops it.
            onEdited: text => {
                if (panel.chat.streaming && text.length > 0)
                    panel.chat.cancelStreaming()
            }
        }
    }
}
