import QtQuick
import QtTest
import Brevantis
import BrevantisTesting

// The message list against a fake chat: rows, the extra row while an answer
// is on its way, Regenerate placement, kept delegates and streaming updates.
Item {
    width: 1000
    height: 700

    FakeChat { id: chat }

    ChatMessageList {
        id: list
        anchors.fill: parent
        model: chat.messages
        onRegenerateRequested: chat.regenerateLastMessage()
    }

    TestCase {
        name: "ChatMessageList"
        when: windowShown

        function init() {
            if (chat.streaming)
                chat.finishAnswer("llama3.2")
            chat.clearMessages()
            chat.log.clear()
        }

        // Removed delegates linger until deleted, so rows are looked up by
        // ids that are never reused.
        function rowNamed(name) {
            return findChild(list.contentItem, name)
        }

        function bubble(id) {
            return findChild(list.contentItem, "bubble_" + id)
        }

        function test_sendingWithNoMessagesShowsOnlyTheTypingIndicator() {
            chat.startSending()
            compare(list.count, 1)
            tryVerify(() => rowNamed("typing_indicator") !== null)
            verify(findChild(rowNamed("typing_indicator"), "typingIndicator") !== null)
        }

        function test_regenerateOnlyUnderTheLastAnswer() {
            chat.addMessage("user", "q1")
            const a1 = chat.addMessage("assistant", "a1", "gpt-4")
            const q2 = chat.addMessage("user", "q2")
            const a2 = chat.addMessage("assistant", "a2", "gpt-4")
            tryVerify(() => bubble(a2) !== null)
            compare(bubble(a1).offersRegenerate, false)
            compare(bubble(q2).offersRegenerate, false)
            compare(bubble(a2).offersRegenerate, true)

            const last = bubble(a2)
            mouseMove(last, 20, 20)
            const regenerate = findChild(last, "regenerateAction")
            const area = findChild(last, "hoverActions")
            verify(regenerate.visible)
            // Fully grown (the area clips its actions while it grows).
            tryVerify(() => area.height >= regenerate.height + 16)
            mouseClick(regenerate)
            compare(chat.log.calls, ["regenerateLastMessage"])
        }

        function test_noRegenerateWhenTheLastMessageIsTheUsers() {
            const a1 = chat.addMessage("assistant", "a1", "gpt-4")
            const q2 = chat.addMessage("user", "q2")
            tryVerify(() => bubble(q2) !== null)
            compare(bubble(a1).offersRegenerate, false)
            compare(bubble(q2).offersRegenerate, false)
        }

        function test_appendingKeepsTheOtherDelegates() {
            const m1 = chat.addMessage("user", "first")
            const m2 = chat.addMessage("assistant", "second", "llama3.2")
            tryVerify(() => rowNamed("message_" + m2) !== null)
            const first = rowNamed("message_" + m1)
            const second = rowNamed("message_" + m2)
            chat.addMessage("user", "third")
            chat.startSending()
            chat.streamChunk("four")
            tryVerify(() => rowNamed("streaming_message") !== null)
            verify(rowNamed("message_" + m1) === first)
            verify(rowNamed("message_" + m2) === second)
        }

        function test_streamingBubbleFollowsTheChunksInOneRow() {
            chat.addMessage("user", "q")
            chat.startSending()
            chat.streamChunk("Hello")
            tryVerify(() => rowNamed("streaming_message") !== null)
            const row = rowNamed("streaming_message")
            const bubble = findChild(row, "streaming_bubble")
            compare(bubble.content, "Hello")
            chat.streamChunk(", world")
            chat.streamChunk("!")
            tryCompare(bubble, "content", "Hello, world!")
            verify(rowNamed("streaming_message") === row)
            compare(list.count, 2)

            chat.finishAnswer("claude-haiku-4-5", 3)
            compare(list.count, 2)
            tryVerify(() => rowNamed("streaming_message") === null)
            tryVerify(() => list.itemAtIndex(1) !== null && list.itemAtIndex(1).kind === "message")
            compare(list.itemAtIndex(1).content, "Hello, world!")
        }

        // Above the display limit both bubbles lay out the text's start and
        // a note; the stored answer stays whole, and Copy copies all of it.
        function test_hugeAnswerShowsItsStartAndCopiesAllOfIt() {
            const huge = "x".repeat(500000) + "y".repeat(1000)
            chat.addMessage("user", "q")
            chat.startSending()
            chat.streamChunk(huge)
            tryVerify(() => rowNamed("streaming_message") !== null)
            const streaming = findChild(rowNamed("streaming_message"), "streaming_bubble")
            compare(streaming.content.length, 500000)
            compare(findChild(streaming, "cutNote").text,
                    "Only the first 500,000 of this answer's 501,000 characters so far are shown.")

            chat.finishAnswer("llama3.2")
            tryVerify(() => list.itemAtIndex(1) !== null && list.itemAtIndex(1).kind === "message")
            const row = list.itemAtIndex(1)
            const answer = findChild(row, "bubble_" + row.key.substring("message_".length))
            compare(answer.content.length, 500000)
            const note = findChild(answer, "cutNote")
            verify(note.visible)
            compare(note.text, "Only the first 500,000 of this message's 501,000 characters are shown. "
                               + "Copy copies the whole message.")

            TestClipboard.clear()
            const copy = findChild(answer, "copyAction")
            copy.clicked()
            verify(TestClipboard.text() === huge, "Copy copies the whole answer")
        }

        // A user's own line breaks stay on screen; an answer is markdown,
        // which joins the lines of a paragraph.
        function test_userMessageKeepsItsLineBreaks() {
            const q = chat.addMessage("user", "line one\nline two")
            const a = chat.addMessage("assistant", "line one\nline two", "llama3.2")
            tryVerify(() => bubble(a) !== null)
            tryCompare(findChild(bubble(q), "prose"), "lineCount", 2)
            tryCompare(findChild(bubble(a), "prose"), "lineCount", 1)
        }

        // A bubble shrinks to its text; the hover actions widen it only
        // while they show.
        function test_shortAnswerMakesANarrowBubble() {
            const a = chat.addMessage("assistant", "ok", "llama3.2")
            tryVerify(() => bubble(a) !== null)
            const box = findChild(bubble(a), "bubbleBox")
            const text = findChild(bubble(a), "prose")
            tryVerify(() => text.width > 0)
            compare(box.width, text.width + 32)
            verify(box.width < 80, "\"ok\" takes " + box.width)

            mouseMove(bubble(a), 10, 10)
            const actions = findChild(bubble(a), "hoverActions")
            tryCompare(box, "width", actions.width + 32)
            mouseMove(list, list.width - 5, list.height - 5)
            tryCompare(box, "width", text.width + 32)
        }

        function test_scrollingToTheEndAnimatesOrJumps() {
            for (let i = 0; i < 30; ++i)
                chat.addMessage(i % 2 ? "assistant" : "user", "message " + i, "llama3.2")
            tryCompare(list, "count", 30)
            list.followsEnd = false
            list.positionViewAtBeginning()
            list.scrollToEnd(true)
            verify(!list.atYEnd, "an animated scroll starts where the list was")
            tryVerify(() => list.atYEnd)

            list.followsEnd = false
            list.positionViewAtBeginning()
            list.scrollToEnd(false)
            verify(list.atYEnd)
        }

        function test_footerShowsWriterTimeAndTokens() {
            const q = chat.addMessage("user", "q", "", 10, "15:07")
            const a = chat.addMessage("assistant", "a", "", 42, "09:05")
            tryVerify(() => bubble(a) !== null)
            const user = bubble(q)
            const answer = bubble(a)
            compare(user.authorLabel, "You")
            compare(user.timeText, "3:07 PM")
            compare(findChild(user, "tokenCount").visible, false)
            compare(answer.authorLabel, "Assistant")
            compare(answer.accessibleLabel, "Assistant message at 9:05 AM: a")
            compare(findChild(answer, "tokenCount").visible, true)
            compare(findChild(answer, "tokenCount").text, "42")
        }
    }
}
