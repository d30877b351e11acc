import QtQuick
import QtQuick.Controls
import QtTest
import Brevantis
import BrevantisTesting

// The page of "/homescreen" over the application's own chat, context state
// and store, with a model client the test answers: a question streams and
// its answer stays, conversations are switched and deleted, and an answer
// still streaming when all data is deleted writes nothing afterwards.
Item {
    id: root
    width: 1400
    height: 900

    TestServices { id: services }
    ChatServices { id: model }

    Component {
        id: stackComponent
        StackView {
            id: pageStack
            anchors.fill: parent
            initialItem: HomeRoute {}
            // As the application's window follows the root view's routes.
            Connections {
                target: Navigator
                function onPageRequested(page, replace, properties) {
                    pageStack.push(page, properties)
                }
            }
        }
    }

    DialogHost { id: dialog }
    SnackBarHost {}

    TestCase {
        name: "HomeRoute"
        when: windowShown

        property var stack
        property var page
        property var chat
        property var field

        function init() {
            model.resetChat()
            services.reset()
            stack = createTemporaryObject(stackComponent, root)
            page = stack.currentItem
            chat = page.chat
            field = findChild(page, "chat_input_field")
            tryVerify(() => field.activeFocus)
            // The page resets the chat once its first frame is up; questions
            // come after that.
            waitForRendering(page)
        }

        function ask(text) {
            field.text = text
            field.forceActiveFocus()
            keyClick(Qt.Key_Return)
        }

        // Sends a question and answers it; gives the conversation's id. The
        // first answer of a conversation is followed by a title request,
        // which gets no title.
        function exchange(question, answer) {
            const request = model.requestCount
            const first = chat.messageCount === 0
            ask(question)
            tryCompare(model, "requestCount", request + 1)
            model.sendChunk(request, answer)
            model.finish(request)
            tryCompare(chat, "streaming", false)
            if (first) {
                tryCompare(model, "requestCount", request + 2)
                model.finish(request + 1)
            }
            return chat.currentConversationId
        }

        function messageDocuments(conversationId) {
            return services.documentIds("messages").filter(id => id.startsWith(conversationId + "_"))
        }

        function conversationRow(conversationId) {
            const list = findChild(page, "conversationList")
            list.forceLayout()
            for (let i = 0; i < list.count; ++i) {
                const item = list.itemAtIndex(i)
                if (item && item.conversationId === conversationId)
                    return item
            }
            return null
        }

        function test_questionStreamsThenTheAnswerStays() {
            verify(findChild(page, "chatEmptyState").visible)
            const request = model.requestCount
            ask("  What is left to do?  ")
            tryCompare(model, "requestCount", request + 1)
            compare(model.prompt(request), "What is left to do?")
            verify(chat.streaming)
            tryCompare(field, "text", "")

            model.sendChunk(request, "Two things: ")
            tryVerify(() => findChild(page, "streamingText") !== null)
            tryVerify(() => findChild(page, "streamingText").markdown.indexOf("Two things:") >= 0)
            verify(findChild(page, "messageList").visible)
            model.sendChunk(request, "tests and notes.")
            model.finish(request)

            tryCompare(chat, "streaming", false)
            compare(chat.errorText, "")
            compare(chat.messageCount, 2)
            compare(chat.messages.indexOf("streaming_message"), -1)
            tryVerify(() => field.activeFocus)
            // Both messages are stored under the new conversation, which the
            // sidebar lists.
            const conversationId = chat.currentConversationId
            verify(conversationId.length > 0)
            tryCompare(page.conversations.model, "count", 1)
            tryVerify(() => messageDocuments(conversationId).length === 2)
            // The answer to the first message is followed by a title request.
            tryCompare(model, "requestCount", request + 2)
            verify(model.prompt(request + 1).startsWith("Generate a short, descriptive title"))
            model.finish(request + 1)
        }

        function test_switchingAndDeletingConversations() {
            page.sidebarOpen = true
            tryCompare(findChild(page, "chatSidebar"), "width", 240)
            const first = exchange("First question", "First answer")
            mouseClick(findChild(page, "newConversationButton"))
            compare(chat.currentConversationId, "")
            compare(chat.messageCount, 0)
            const second = exchange("Second question", "Second answer")
            verify(second !== first)
            tryCompare(page.conversations.model, "count", 2)

            // Opening the first shows its stored messages.
            mouseClick(conversationRow(first))
            tryCompare(chat, "currentConversationId", first)
            tryCompare(chat, "messageCount", 2)
            verify(conversationRow(first).selected)

            // Deleting the other one leaves the open conversation as it is.
            mouseClick(findChild(conversationRow(second), "deleteConversationButton"))
            tryCompare(dialog, "opened", true)
            mouseClick(findChild(dialog.footer, "confirmButton"))
            tryCompare(page.conversations.model, "count", 1)
            compare(chat.currentConversationId, first)
            compare(chat.messageCount, 2)
            compare(services.documentIds("conversations"), [first])
            compare(messageDocuments(second).length, 0)

            // Deleting the open one empties the chat.
            mouseClick(findChild(conversationRow(first), "deleteConversationButton"))
            tryCompare(dialog, "opened", true)
            mouseClick(findChild(dialog.footer, "confirmButton"))
            tryCompare(page.conversations.model, "count", 0)
            compare(chat.currentConversationId, "")
            compare(chat.messageCount, 0)
            verify(findChild(page, "chatEmptyState").visible)
            compare(services.documentIds("conversations"), [])
            compare(services.documentIds("messages"), [])
        }

        function test_deletingTheOpenConversationWhileItsAnswerStreamsWritesNothing() {
            page.sidebarOpen = true
            tryCompare(findChild(page, "chatSidebar"), "width", 240)
            const open = exchange("First", "Answer")
            const request = model.requestCount
            ask("Second")
            tryCompare(model, "requestCount", request + 1)
            model.sendChunk(request, "Half an ans")
            tryCompare(chat, "streaming", true)
            tryVerify(() => conversationRow(open) !== null)

            mouseClick(findChild(conversationRow(open), "deleteConversationButton"))
            tryCompare(dialog, "opened", true)
            mouseClick(findChild(dialog.footer, "confirmButton"))
            tryCompare(chat, "currentConversationId", "")
            compare(chat.streaming, false)
            verify(model.isClosed(request))
            model.finish(request)
            tryCompare(page.conversations.model, "count", 0)
            compare(services.documentIds("conversations"), [])
            compare(services.documentIds("messages"), [])
        }

        function test_anAnswerStaysInTheConversationItWasAskedIn() {
            page.sidebarOpen = true
            tryCompare(findChild(page, "chatSidebar"), "width", 240)
            const first = exchange("First question", "First answer")
            const request = model.requestCount
            ask("Second question")
            tryCompare(model, "requestCount", request + 1)
            model.sendChunk(request, "Streaming into the first")
            tryVerify(() => findChild(page, "streamingText") !== null)

            // A new conversation shows nothing of it, and its input is free.
            mouseClick(findChild(page, "newConversationButton"))
            compare(chat.currentConversationId, "")
            compare(chat.messageCount, 0)
            compare(chat.streaming, false)
            compare(chat.messages.indexOf("streaming_message"), -1)
            verify(findChild(page, "chatEmptyState").visible)

            // Back in its conversation the answer is still on its way.
            mouseClick(conversationRow(first))
            tryCompare(chat, "currentConversationId", first)
            tryCompare(chat, "messageCount", 3)
            verify(chat.streaming)

            mouseClick(findChild(page, "newConversationButton"))
            model.sendChunk(request, " and its end.")
            model.finish(request)
            tryVerify(() => messageDocuments(first).length === 4)
            compare(chat.messageCount, 0)
            verify(findChild(page, "chatEmptyState").visible)

            // The next question here carries nothing of the first conversation.
            const next = model.requestCount
            ask("Third question")
            tryCompare(model, "requestCount", next + 1)
            compare(model.history(next), [])
            model.sendChunk(next, "Third answer")
            model.finish(next)
            tryCompare(chat, "streaming", false)
            tryCompare(model, "requestCount", next + 2)
            model.finish(next + 1)
            compare(chat.messageCount, 2)
            verify(chat.currentConversationId !== first)

            mouseClick(conversationRow(first))
            tryCompare(chat, "currentConversationId", first)
            tryCompare(chat, "messageCount", 4)
        }

        // The rows of a list that follows the store: a title, a new and a
        // deleted conversation show at once, and the list never empties or
        // jumps meanwhile.
        function test_theSidebarFollowsTheStoreAndKeepsItsPlace() {
            page.sidebarOpen = true
            tryCompare(findChild(page, "chatSidebar"), "width", 240)
            const stored = id => ({id: id, title: "Stored " + id, preferredProvider: null, preferredModel: null,
                                   createdAt: 1, lastModifiedAt: 1000 + Number(id.slice(1))})
            for (let i = 0; i < 40; ++i)
                services.writeDocument("conversations", "c" + i, stored("c" + i))
            tryCompare(page.conversations.model, "count", 40)
            const list = findChild(page, "conversationList")
            list.forceLayout()
            list.contentY = 500
            const topRow = () => list.itemAt(10, list.contentY + 10).conversationId
            const shownFirst = topRow()
            let emptied = false
            list.countChanged.connect(() => { if (list.count === 0) emptied = true })
            let spinner = false
            const loading = findChild(page, "conversationsLoading")
            loading.visibleChanged.connect(() => { if (loading.visible) spinner = true })

            const renamed = stored(shownFirst)
            renamed.title = "Named at last"
            services.writeDocument("conversations", shownFirst, renamed)
            tryCompare(conversationRow(shownFirst), "text", "Named at last")
            page.conversations.deleteConversation("c1")
            tryCompare(page.conversations.model, "count", 39)
            exchange("A new one", "Its answer")
            tryCompare(page.conversations.model, "count", 40)

            verify(!emptied, "the list emptied while it was read again")
            verify(!spinner, "the spinner showed while the list was read again")
            compare(topRow(), shownFirst)
        }

        function test_deletingAConversationWhoseAnswerStreamsUnseenStopsIt() {
            page.sidebarOpen = true
            tryCompare(findChild(page, "chatSidebar"), "width", 240)
            const asked = exchange("First", "Answer")
            const request = model.requestCount
            ask("Second")
            tryCompare(model, "requestCount", request + 1)
            model.sendChunk(request, "Half an ans")
            mouseClick(findChild(page, "newConversationButton"))
            compare(chat.streaming, false)

            mouseClick(findChild(conversationRow(asked), "deleteConversationButton"))
            tryCompare(dialog, "opened", true)
            mouseClick(findChild(dialog.footer, "confirmButton"))
            tryCompare(page.conversations.model, "count", 0)
            verify(model.isClosed(request))
            model.finish(request)
            compare(services.documentIds("messages"), [])
        }

        function test_switchingToAConversationThatIsGoneChangesNothing() {
            const open = exchange("Still here?", "Yes")
            chat.switchToConversation("gone")
            // A later question still goes to the open conversation.
            exchange("And now?", "Still")
            compare(chat.currentConversationId, open)
            compare(chat.messageCount, 4)
        }

        function test_answerStreamingWhileAllDataIsDeletedWritesNothing() {
            const request = model.requestCount
            ask("Tell me a long story")
            tryCompare(model, "requestCount", request + 1)
            model.sendChunk(request, "Once upon a time")
            tryVerify(() => findChild(page, "streamingText") !== null)
            const deleted = services.documentIds("conversations")
            compare(deleted.length, 1)

            Settings.deleteAllData()
            tryCompare(chat, "streaming", false)
            // The answer was stopped: what the model still sends goes nowhere.
            verify(model.isClosed(request))
            model.sendChunk(request, " there was a chat.")
            model.finish(request)
            compare(chat.currentConversationId, "")
            compare(chat.messageCount, 0)

            // The next question makes a conversation of its own; nothing of
            // the deleted one came back.
            const next = exchange("A new start", "Welcome back")
            verify(next !== deleted[0])
            tryVerify(() => messageDocuments(next).length === 2)
            compare(services.documentIds("conversations"), [next])
            compare(services.documentIds("messages").length, 2)
        }

        // Ctrl+E belongs to the home page: a page pushed over it leaves the
        // context panel as it was.
        function test_ctrlEActsOnlyWhileTheHomePageIsShown() {
            const panelOpen = page.contextPanelOpen
            mouseClick(findChild(page, "settingsButton"))
            tryCompare(stack, "busy", false)
            keyClick(Qt.Key_E, Qt.ControlModifier)
            compare(page.contextPanelOpen, panelOpen, "under the settings page")
            stack.pop()
            tryCompare(stack, "busy", false)

            findChild(page, "contextPanel").openContextBuilder("", "")
            tryCompare(stack, "busy", false)
            compare(stack.currentItem.objectName, "contextBuilderPage")
            keyClick(Qt.Key_E, Qt.ControlModifier)
            compare(page.contextPanelOpen, panelOpen, "under the context builder")
            stack.pop()
            tryCompare(stack, "busy", false)

            keyClick(Qt.Key_E, Qt.ControlModifier)
            compare(page.contextPanelOpen, !panelOpen, "on the home page")
        }

        function test_settingsAndContextBuilderOpenAsRoutes() {
            mouseClick(findChild(page, "settingsButton"))
            tryCompare(stack, "busy", false)
            compare(stack.currentItem.objectName, "settingsPage")
            compare(stack.currentItem.mcpOnly, true)
            verify(stack.currentItem.versionText.startsWith("Version "))
            mouseClick(findChild(stack.currentItem, "backButton"))
            tryCompare(stack, "busy", false)
            compare(stack.currentItem, page)

            const panel = findChild(page, "contextPanel")
            panel.openContextBuilder("s1", "Notes")
            tryCompare(stack, "busy", false)
            compare(stack.currentItem.objectName, "contextBuilderPage")
            compare(stack.currentItem.sourceId, "s1")
            compare(stack.currentItem.sourceName, "Notes")
        }
    }
}
