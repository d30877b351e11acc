import QtQuick
import QtTest
import Brevantis
import BrevantisTesting

// The input inside the chat column, against a fake chat that records calls.
Item {
    width: 1000
    height: 700

    FakeChat { id: chat }

    TestChatColumn {
        id: panel
        anchors.fill: parent
        chat: chat
    }

    TestCase {
        name: "ChatInput"
        when: windowShown

        property var field: findChild(panel, "chat_input_field")

        function init() {
            chat.log.clear()
            panel.input.clear()
            panel.input.focusInput()
            tryCompare(field, "activeFocus", true)
        }

        function cleanup() {
            if (chat.streaming)
                chat.finishAnswer("llama3.2")
        }

        function type(text) {
            for (const c of text)
                keyClick(c)
        }

        function test_enterSendsTheTrimmedTextAndClears_data() {
            return [{tag: "Return", key: Qt.Key_Return, modifiers: Qt.NoModifier},
                    {tag: "keypad Enter", key: Qt.Key_Enter, modifiers: Qt.KeypadModifier}]
        }

        function test_enterSendsTheTrimmedTextAndClears(data) {
            type("  hello ")
            keyClick(data.key, data.modifiers)
            compare(chat.log.calls, ["sendMessage"])
            compare(chat.log.argumentsOf("sendMessage", 0)[0], "hello")
            compare(panel.input.text, "")
            verify(field.activeFocus)
        }

        function test_blankTextSendsNothing() {
            type("   ")
            keyClick(Qt.Key_Return)
            mouseClick(findChild(panel, "sendButton"))
            compare(chat.log.count("sendMessage"), 0)
            compare(panel.input.text, "   ")
        }

        function test_shiftEnterAddsALine() {
            type("one")
            keyClick(Qt.Key_Return, Qt.ShiftModifier)
            type("two")
            compare(panel.input.text, "one\ntwo")
            compare(chat.log.count("sendMessage"), 0)
        }

        function test_sendButtonSends() {
            type("hi")
            mouseClick(findChild(panel, "sendButton"))
            compare(chat.log.argumentsOf("sendMessage", 0)[0], "hi")
        }

        function test_enterDuringCompositionSendsNothing() {
            type("ni")
            TestInputMethod.compose(field, "hao")
            keyClick(Qt.Key_Return)
            compare(chat.log.count("sendMessage"), 0)
            TestInputMethod.commit(field, "好")
            keyClick(Qt.Key_Return)
            compare(chat.log.argumentsOf("sendMessage", 0)[0], "ni好")
        }

        function test_streamingFormStopsInsteadOfSending() {
            chat.startSending()
            compare(findChild(panel, "quickActions").visible, false)
            compare(field.placeholderText, "AI is thinking... (Type or press Enter to stop)")
            keyClick(Qt.Key_Return)
            mouseClick(findChild(panel, "sendButton"))
            compare(chat.log.calls, ["cancelStreaming", "cancelStreaming"])
        }

        function test_typingWhileStreamingStops() {
            chat.startSending()
            chat.streamChunk("Hel")
            keyClick("x")
            compare(chat.log.calls, ["cancelStreaming"])
        }

        function test_clearingWhileStreamingDoesNotStop() {
            type("draft")
            chat.startSending()
            panel.input.clear()
            compare(chat.log.count("cancelStreaming"), 0)
        }

        function test_quickActionStartsANewConversation() {
            const newConversation = createTemporaryObject(signalSpy, panel, {target: panel.input,
                                                                               signalName: "newConversationRequested"})
            compare(findChild(panel, "quickActions").visible, true)
            mouseClick(findChild(panel, "newConversationAction"))
            compare(newConversation.count, 1)
        }

        function test_contextBuildingFormShowsTheModeStrip() {
            panel.input.contextBuilding = true
            compare(findChild(panel, "quickActions").visible, false)
            compare(findChild(panel, "contextBuildingIndicator").visible, true)
            compare(field.placeholderText, "Describe what to add to your context...")
            panel.input.contextBuilding = false
            compare(field.placeholderText, "Type a message...")
        }

        function test_longTextGrowsTheFieldAndKeepsTheButtonAtItsBottom() {
            const button = findChild(panel, "sendButton")
            const oneLine = field.height
            type("a")
            for (let i = 0; i < 4; ++i)
                keyClick(Qt.Key_Return, Qt.ShiftModifier)
            verify(field.height > oneLine)
            const fieldBottom = field.mapToItem(panel, 0, field.height).y
            const buttonBottom = button.mapToItem(panel, 0, button.height).y
            verify(Math.abs(fieldBottom - buttonBottom) < 12, fieldBottom + " vs " + buttonBottom)
        }
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }

    Component {
        id: narrowInput
        ChatInput { width: 330 }
    }

    TestCase {
        name: "ChatInputInANarrowColumn"
        when: windowShown

        // With both side panels open at the smallest window the chat column
        // is this narrow: the hint wraps inside the field instead of being
        // cut, and the shortcut hint shows whole or not at all.
        function test_hintsAreNeverCut() {
            const input = createTemporaryObject(narrowInput, parent, {streaming: true})
            const field = findChild(input, "chat_input_field")
            const hint = findChild(input, "inputHint")
            compare(hint.text, "AI is thinking... (Type or press Enter to stop)")
            verify(hint.visible)
            verify(hint.lineCount > 1, "lines: " + hint.lineCount)
            verify(hint.y + hint.height <= field.height, hint.y + hint.height + " in " + field.height)

            input.streaming = false
            const newLineHint = findChild(input, "newLineHint")
            input.width = 200
            tryVerify(() => newLineHint.truncated)
            compare(newLineHint.opacity, 0)
            input.width = 700
            tryVerify(() => !newLineHint.truncated)
            compare(newLineHint.opacity, 1)

            input.text = "typed"
            verify(!hint.visible)
        }
    }
}
