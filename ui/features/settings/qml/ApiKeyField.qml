import QtQuick
import QtQuick.Controls
import Brevantis.Core
import Brevantis.Settings

// The key field: bullets until the user asks to see the key, an eye button
// and, while there is text, a clear button. Every edit goes to the card.
TextField {
    id: field
    objectName: "keyField"

    required property ApiKeyCard card
    property bool obscured: true

    text: card.text
    placeholderText: card.hint
    echoMode: obscured ? TextInput.Password : TextInput.Normal
    passwordCharacter: "•"
    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
    font.family: Theme.monoFamily
    font.pixelSize: Theme.bodyMedium
    color: Theme.textPrimary
    rightPadding: buttons.width + Theme.spacingS
    Accessible.name: card.title
    onTextEdited: card.edit(text)

    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacingXs
        anchors.verticalCenter: parent.verticalCenter

        ToolButton {
            objectName: "clearKeyButton"
            visible: field.text.length > 0
            Accessible.name: qsTr("Clear API key")
            contentItem: Icon { name: "clear" }
            onClicked: {
                field.card.edit("")
                field.forceActiveFocus()
            }
        }
        ToolButton {
            objectName: "showKeyButton"
            Accessible.name: field.obscured ? qsTr("Show API key") : qsTr("Hide API key")
            contentItem: Icon { name: field.obscured ? "visibility" : "visibility_off" }
            onClicked: field.obscured = !field.obscured
        }
    }
}
