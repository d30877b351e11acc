import QtQuick
import QtQuick.Controls
import Brevantis

// Stand-in of the message entry until the chat screens land: the same
// properties and signals, Enter sends.
Rectangle {
    id: input
    objectName: "chatInput"

    property bool streaming: false
    property bool contextBuilding: false
    property alias text: field.text
    property real maximumFieldHeight: 240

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

    implicitHeight: 96
    color: Theme.surface
    border.color: Theme.border
    radius: Theme.radiusL

    TextArea {
        id: field
        objectName: "chat_input_field"
        anchors.fill: parent
        anchors.margins: Theme.spacingS
        placeholderText: input.contextBuilding ? qsTr("Describe what to add to your context...") : qsTr("Type a message...")
        color: Theme.textPrimary
        wrapMode: TextEdit.Wrap
        background: null
        onTextChanged: input.edited(text)
        Keys.onReturnPressed: event => {
            if (event.modifiers & Qt.ShiftModifier) {
                event.accepted = false
                return
            }
            input.streaming ? input.stopRequested() : input.sendRequested()
        }
    }
}
