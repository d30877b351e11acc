import QtQuick
import QtQuick.Controls
import QtTest
import Brevantis
import BrevantisTesting

Item {
    width: 1400
    height: 900

    StackView {
        id: stack
        anchors.fill: parent
        initialItem: Item {}
    }

    Component {
        id: pageComponent
        ContextBuilderPage {}
    }

    SnackBarHost {}
    DialogHost { id: dialog }

    TestCase {
        id: test
        name: "ContextBuilderPage"
        when: windowShown

        readonly property string welcome: "👋 **Welcome to Context Builder!**\n\nI'll help you create a well-structured context document. Just tell me about your project, requirements, or any information you want to capture.\n\nI'll:\n- Extract key details and organize them\n- Ask clarifying questions\n- Build the document incrementally\n\nWhat would you like to document?"
        property var page

        function init() {
            FakeContextBuilder.reset()
            while (SnackBars.queued > 0)
                SnackBars.finished()
        }

        function cleanup() {
            while (stack.depth > 1)
                stack.pop(null, StackView.Immediate)
        }

        function open(properties) {
            page = stack.push(pageComponent, properties || {}, StackView.Immediate)
            tryVerify(() => FakeContextBuilder.messageContents.length > 0 || FakeContextBuilder.log.count("loadSource") > 0)
        }

        function child(name) {
            return findChild(page, name)
        }

        function send(text) {
            const field = child("chat_input_field")
            field.forceActiveFocus()
            field.text = text
            keyClick(Qt.Key_Return)
        }

        function test_newDocumentStartsWithTheWelcomeAlone() {
            FakeContextBuilder.addMessage("user", "left from an earlier visit")
            FakeContextBuilder.setDocument("# Old", true, "Updating document...")
            open()
            compare(child("builderTitle").text, "Build Context")
            tryCompare(FakeContextBuilder, "messageContents", [welcome])
            compare(FakeContextBuilder.documentText, "")
            verify(!FakeContextBuilder.processing)
            verify(!child("deleteButton").visible)
            verify(child("chat_input_field").activeFocus)
        }

        function test_editingLoadsTheSourceBelowEarlierMessages() {
            FakeContextBuilder.addMessage("assistant", "earlier")
            FakeContextBuilder.addSource("s1", "Notes", "# Notes\nbody")
            open({sourceId: "s1", sourceName: "Notes"})
            compare(child("builderTitle").text, "Edit Context")
            tryCompare(FakeContextBuilder, "documentText", "# Notes\nbody")
            compare(FakeContextBuilder.messageContents.length, 2)
            verify(FakeContextBuilder.messageContents[1].startsWith("📝 **Editing: Notes**\n\nI've loaded"))
            verify(child("deleteButton").visible)
        }

        // The input's strip names the document once it has a title.
        function test_stripNamesTheDocumentBeingBuilt() {
            open()
            compare(child("buildingTitle").text, "Building: Untitled Context")
            send("Add goals")
            FakeContextBuilder.emitAnswer(0, "Sure\n---\n# Goals\n- one")
            tryCompare(child("buildingTitle"), "text", "Building: Goals")
            FakeContextBuilder.finishAnswer(0)
            stack.pop(null, StackView.Immediate)

            FakeContextBuilder.addSource("s1", "Notes", "# Trip notes\nbody")
            open({sourceId: "s1", sourceName: "Notes"})
            tryCompare(child("buildingTitle"), "text", "Building: Trip notes")
        }

        function test_missingSourceAddsNothing() {
            open({sourceId: "gone"})
            compare(FakeContextBuilder.log.argumentsOf("loadSource", 0), ["gone"])
            compare(FakeContextBuilder.messageContents, [])
            verify(child("builderEmptyState").visible)
        }

        function test_aTurnStreamsIntoReplyAndDocumentThenSavesAndKeepsItsId() {
            open()
            send("  Add goals  ")
            compare(child("chat_input_field").text, "")
            compare(FakeContextBuilder.log.argumentsOf("streamTurn", 0), [[welcome, "Add goals", ""], "Add goals", ""])
            verify(FakeContextBuilder.processing)
            FakeContextBuilder.emitAnswer(0, "Sure, added.  \n---\n# Goals\n- one")
            compare(FakeContextBuilder.messageContents, [welcome, "Add goals", "Sure, added."])
            compare(FakeContextBuilder.documentText, "# Goals\n- one")
            FakeContextBuilder.finishAnswer(0)
            verify(!FakeContextBuilder.processing)
            tryVerify(() => SnackBars.current.text === "\"Goals\" saved")
            compare(FakeContextBuilder.log.argumentsOf("saveSource", 0), ["# Goals\n- one", "", "Goals"])
            compare(FakeContextBuilder.log.argumentsOf("loadSources", 0), ["user"])
            tryVerify(() => child("deleteButton").visible)

            send("More")
            FakeContextBuilder.emitAnswer(1, "Ok\n---\n# Goals\n- one\n- two")
            FakeContextBuilder.finishAnswer(1)
            tryVerify(() => FakeContextBuilder.log.count("saveSource") === 2)
            compare(FakeContextBuilder.log.argumentsOf("saveSource", 1)[1], "saved-1")
        }

        // The bubbles as the chat shows them: who wrote each, and Regenerate
        // on the last answer only.
        function test_bubblesNameTheirWriters() {
            open()
            send("Add goals")
            FakeContextBuilder.emitAnswer(0, "Sure.")
            const list = child("builderMessages")
            const bubbles = () => Array.from(list.contentItem.children)
                .filter(row => row.objectName.startsWith("message_"))
                .sort((a, b) => a.y - b.y)
                .map(row => findChild(row, "bubble_" + row.objectName.substring("message_".length)))
            tryVerify(() => bubbles().length === 3)
            compare(bubbles().map(bubble => bubble.authorLabel), ["Assistant", "You", "Assistant"])
            compare(bubbles().map(bubble => bubble.offersRegenerate), [false, false, true])
            verify(bubbles()[1].accessibleLabel.startsWith("You message at "))
        }

        function test_answerEndings_data() {
            return [{tag: "no separator: whole answer untrimmed, document kept", answer: "  Just a question?  ",
                     reply: "  Just a question?  ", document: "# Kept", saves: 1},
                    {tag: "blank document part: emptied at the end, not saved", answer: "Cleared\n---\n  ",
                     reply: "Cleared", document: "", saves: 0}]
        }

        function test_answerEndings(data) {
            open()
            FakeContextBuilder.setDocument("# Kept")
            send("Question")
            FakeContextBuilder.emitAnswer(0, data.answer)
            compare(FakeContextBuilder.messageContents[2], data.reply)
            compare(FakeContextBuilder.documentText, "# Kept")
            FakeContextBuilder.finishAnswer(0)
            compare(FakeContextBuilder.documentText, data.document)
            tryVerify(() => FakeContextBuilder.log.count("saveSource") === data.saves)
            compare(FakeContextBuilder.log.count("saveSource"), data.saves)
        }

        // The model restates the whole document: a cut restatement would
        // lose everything past the cut.
        function test_aCutAnswerKeepsTheDocumentAndSaysSo() {
            open()
            FakeContextBuilder.setDocument("# Plan\n- one\n- two\n- three")
            send("Add four")
            FakeContextBuilder.emitAnswer(0, "Added.\n---\n# Plan\n- one\n- tw")
            compare(FakeContextBuilder.documentText, "# Plan\n- one\n- tw")
            FakeContextBuilder.cutAnswer(0)
            compare(FakeContextBuilder.documentText, "# Plan\n- one\n- two\n- three")
            compare(FakeContextBuilder.messageContents[2],
                    "Added.\n\n⚠️ *The answer was cut off at the length limit, so the document was kept as it was.*")
            verify(!FakeContextBuilder.processing)
            tryVerify(() => SnackBars.current.text === "Failed to update context: The answer was cut off at the length limit, so the document was kept as it was.")
            compare(FakeContextBuilder.log.count("saveSource"), 0)
        }

        function test_aFailureMidAnswerKeepsTheDocument() {
            open()
            FakeContextBuilder.setDocument("# Plan\n- one")
            send("Add two")
            FakeContextBuilder.emitAnswer(0, "Added.\n---\n# Pl")
            FakeContextBuilder.failAnswer(0, "Connection lost")
            compare(FakeContextBuilder.documentText, "# Plan\n- one")
        }

        function test_aFailedTurnShowsTheErrorAndSavesNothing() {
            open()
            send("Add goals")
            FakeContextBuilder.failAnswer(0, "Claude API error: 401 - bad key")
            compare(FakeContextBuilder.messageContents[2], "❌ Error: Claude API error: 401 - bad key")
            verify(!FakeContextBuilder.processing)
            tryVerify(() => SnackBars.current.text === "Failed to update context: Claude API error: 401 - bad key")
            compare(FakeContextBuilder.log.count("saveSource"), 0)
        }

        // A message sent while an answer still streams ends that answer where
        // it is, and the new turn starts from the document as it was before
        // it: the partial restatement is neither built upon nor saved.
        function test_aMessageSentMidAnswerEndsThatAnswer() {
            open()
            FakeContextBuilder.setDocument("# D")
            send("A")
            FakeContextBuilder.emitAnswer(0, "r0\n---\n# D and a")
            send("B")
            verify(FakeContextBuilder.cancelled(0))
            compare(FakeContextBuilder.log.argumentsOf("streamTurn", 1)[2], "# D")
            compare(FakeContextBuilder.documentText, "# D")
            FakeContextBuilder.emitAnswer(0, "r0 and more\n---\n# D and a and more")
            FakeContextBuilder.finishAnswer(0)
            compare(FakeContextBuilder.messageContents[2], "r0")
            compare(FakeContextBuilder.documentText, "# D")
            verify(FakeContextBuilder.processing)
            FakeContextBuilder.emitAnswer(1, "r1\n---\n# D and b")
            FakeContextBuilder.finishAnswer(1)
            tryVerify(() => FakeContextBuilder.log.count("saveSource") === 1)
            compare(FakeContextBuilder.log.argumentsOf("saveSource", 0)[0], "# D and b")
            verify(!FakeContextBuilder.processing)
        }

        function test_historyIsTheFirstTenMessages() {
            open()
            for (let turn = 0; turn < 6; ++turn) {
                send("turn " + turn)
                FakeContextBuilder.emitAnswer(turn, "reply " + turn)
                FakeContextBuilder.finishAnswer(turn)
            }
            const history = FakeContextBuilder.log.argumentsOf("streamTurn", 5)[0]
            compare(history.length, 10)
            compare(history[0], welcome)
            compare(history[9], "turn 4")
        }

        function test_leavingMidAnswerStopsConsumingAndSavesNothing() {
            open()
            send("Add goals")
            FakeContextBuilder.emitAnswer(0, "Part\n---\n# Half")
            mouseClick(child("backButton"))
            tryCompare(stack, "depth", 1)
            FakeContextBuilder.emitAnswer(0, "Part and more\n---\n# Half and more")
            FakeContextBuilder.finishAnswer(0)
            verify(FakeContextBuilder.cancelled(0))
            compare(FakeContextBuilder.messageContents[2], "Part")
            compare(FakeContextBuilder.documentText, "# Half")
            verify(!FakeContextBuilder.processing)
            compare(FakeContextBuilder.log.count("saveSource"), 0)

            // Opened again to edit a source, the document is not being updated.
            FakeContextBuilder.addSource("s1", "Notes", "# Notes")
            open({sourceId: "s1"})
            tryVerify(() => FakeContextBuilder.documentText === "# Notes")
            verify(!child("processingStrip").visible)
            verify(child("summarizeButton").enabled)
        }

        function test_deleteAsksThenRemovesClearsAndCloses() {
            FakeContextBuilder.addSource("s1", "Notes", "# Notes")
            open({sourceId: "s1"})
            tryVerify(() => child("deleteButton").visible)
            mouseClick(child("deleteButton"))
            tryCompare(dialog, "opened", true)
            compare(dialog.title, "Delete Context Document?")
            mouseClick(findChild(dialog.footer, "confirmButton"))
            tryCompare(stack, "depth", 1)
            compare(FakeContextBuilder.log.argumentsOf("deleteSource", 0), ["s1"])
            compare(FakeContextBuilder.log.count("loadSources"), 1)
            compare(FakeContextBuilder.messageContents, [])
            compare(FakeContextBuilder.documentText, "")
        }
    }
}
