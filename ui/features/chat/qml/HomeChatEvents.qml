import QtQuick

// The chat's moments the home page reacts to: a question handed over, each
// step of an answer on its way, the chat back at rest after one (not after
// an error), and another conversation opened.
QtObject {
    id: events

    required property var chat
    property bool wasBusy: false

    signal handedOver
    signal answerProgressed
    signal answerEnded
    signal switched

    readonly property Connections connections: Connections {
        target: events.chat
        function onMessageHandedOver() {
            events.handedOver()
        }
        function onProgressChanged() {
            if (events.chat.streaming) {
                events.wasBusy = true
                events.answerProgressed()
            } else {
                if (events.wasBusy && events.chat.errorText.length === 0)
                    events.answerEnded()
                events.wasBusy = false
            }
        }
        function onConversationSwitched() {
            events.switched()
        }
    }
}
