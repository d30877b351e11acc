import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brevantis.Chat
import Brevantis.Core

// The message entry. Holds no state of its own beyond the text being typed:
// the owner gives the flags and answers the signals. Enter (keypad Enter
// too) sends, or stops in the streaming form; Shift+Enter adds a line;
// nothing happens on Enter while an input method is composing.
Item {
    id: input
    objectName: "chatInput"

    property bool streaming: false
    property bool contextBuilding: false
    // The context-building form: the title of the document being built,
    // empty while it has none.
    property string documentTitle
    property alias text: field.text
    // The field grows with its text up to this height, then scrolls.
    property real maximumFieldHeight: 240
    // The room around the card, so that it lines up with the page's bubbles.
    property real cardMargin: Theme.spacingXl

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

    implicitHeight: card.height + 2 * cardMargin

    BubbleShape {
        anchors.fill: card
        radius: Theme.radiusCard
        fillColor: Theme.surface
        borderColor: Theme.border
        borderWidth: 1
    }

    Item {
        id: card
        x: input.cardMargin
        y: input.cardMargin
        width: input.width - 2 * input.cardMargin
        height: column.implicitHeight + 2 * Theme.spacingM

        ColumnLayout {
            id: column
            x: Theme.spacingM + Theme.spacingXs
            y: Theme.spacingM
            width: card.width - 2 * x
            spacing: Theme.spacingS

            ContextBuildingIndicator {
                objectName: "contextBuildingIndicator"
                visible: input.contextBuilding
                documentTitle: input.documentTitle
                Layout.fillWidth: true
            }

            RowLayout {
                objectName: "quickActions"
                visible: ChatInputRules.showsQuickActions(input.streaming, input.contextBuilding)
                Layout.fillWidth: true
                spacing: Theme.spacingS

                QuickActionButton {
                    objectName: "newConversationAction"
                    iconName: "add_circle_outline"
                    text: qsTr("New Conversation")
                    onClicked: input.newConversationRequested()
                }
                Text {
                    Layout.fillWidth: true
                    objectName: "newLineHint"
                    text: qsTr("Shift + Enter for new line")
                    horizontalAlignment: Text.AlignRight
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    // A cut shortcut hint tells nothing: shown whole or not at all.
                    opacity: truncated ? 0 : 1
                    color: Theme.textSecondary
                    font.family: Theme.textFamily
                    font.pixelSize: Theme.bodySmall
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingS

                ScrollView {
                    id: scroller
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignBottom
                    Layout.preferredHeight: Math.min(field.implicitHeight, input.maximumFieldHeight)

                    TextArea {
                        id: field
                        objectName: "chat_input_field"
                        placeholderText: ChatInputRules.hint(input.streaming, input.contextBuilding)
                        // The style's placeholder stays on one line and elides; the
                        // hint below draws the same text and wraps in a narrow column.
                        placeholderTextColor: "transparent"
                        implicitHeight: Math.max(contentHeight, hint.visible ? hint.implicitHeight : 0)
                                        + topPadding + bottomPadding
                        wrapMode: TextEdit.Wrap
                        color: Theme.textPrimary
                        selectionColor: Theme.accent
                        font.family: Theme.textFamily
                        font.pixelSize: Theme.bodyLarge
                        background: null
                        leftPadding: 0
                        rightPadding: 0
                        Accessible.name: placeholderText
                        Component.onCompleted: forceActiveFocus()
                        onTextChanged: input.edited(text)
                        Text {
                            id: hint
                            objectName: "inputHint"
                            x: field.leftPadding
                            y: field.topPadding
                            width: field.width - field.leftPadding - field.rightPadding
                            text: field.placeholderText
                            visible: field.length === 0 && field.preeditText.length === 0
                            wrapMode: Text.Wrap
                            color: Theme.textSecondary
                            font: field.font
                        }

                        Keys.onPressed: event => {
                            const action = ChatInputRules.keyAction(event.key, event.modifiers, preeditText.length > 0)
                            if (action === ChatInputRules.Submit) {
                                event.accepted = true
                                input.submit()
                            } else if (action === ChatInputRules.Ignore) {
                                event.accepted = true
                            }
                        }
                    }
                }

                SendButton {
                    Layout.alignment: Qt.AlignBottom
                    streaming: input.streaming
                    onClicked: input.submit()
                }
            }
        }
    }
}
