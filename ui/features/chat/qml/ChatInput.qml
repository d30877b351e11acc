import QtQuick
import QtQuick.Controls
import Brevantis

// Stand-in for the chat input (same properties and signals).
Item {
    id: input
    objectName: "chatInput"

    property bool streaming: false
    property bool contextBuilding: false
    property alias text: field.text

    signal sendRequested
    signal stopRequested
    signal edited(string text)
    signal newConversationRequested

    function focusInput() {
        field.forceActiveFocus()
    }
    function clear() {
        field.clear()
    }
    function submit() {
        if (streaming)
            stopRequested()
        else
            sendRequested()
    }

    implicitHeight: 56 + 2 * Theme.spacingXl

    Rectangle {
        anchors.fill: parent
        anchors.margins: Theme.spacingXl
        radius: Theme.radiusCard
        color: Theme.surface
        border.color: Theme.border

        TextArea {
            id: field
            objectName: "chat_input_field"
            anchors.fill: parent
            anchors.leftMargin: Theme.spacingM
            anchors.rightMargin: 56
            placeholderText: input.streaming ? "AI is responding..." : "Ask me anything..."
            color: Theme.textPrimary
            background: null
            onTextChanged: input.edited(text)
            Keys.onReturnPressed: event => {
                if (event.modifiers & Qt.ShiftModifier) {
                    event.accepted = false
                } else {
                    input.submit()
                }
            }
        }
        RoundButton {
            objectName: "sendButton"
            anchors.right: parent.right
            anchors.rightMargin: Theme.spacingS
            anchors.verticalCenter: parent.verticalCenter
            text: input.streaming ? "■" : "➤"
            onClicked: input.submit()
        }
    }
}
