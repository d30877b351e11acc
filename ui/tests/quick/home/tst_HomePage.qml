import QtQuick
import QtQuick.Controls
import QtTest
import Brevantis
import BrevantisTesting

// The home page's flows against a recording chat: sending, streaming,
// cancelling by typing, retry and regenerate, the panel shortcut, the column
// width and snack bars clear of the input card.
Item {
    id: root
    width: 1400
    height: 900

    Component {
        id: pageComponent
        Item {
            property alias chat: fakeChat
            property alias page: homePage
            anchors.fill: parent
            FakeHomeChat { id: fakeChat }
            QtObject {
                id: connectivity
                property var online: true
                property bool ollamaSelected: true
                function selectOllama() {}
            }
            HomePage {
                id: homePage
                anchors.fill: parent
                chat: fakeChat
                conversations: fakeChat.conversations
                context: QtObject {
                    readonly property string mode: fakeChat.mode
                    function toggleSource(id) { fakeChat.toggleSource(id) }
                }
                connectivity: connectivity
            }
        }
    }

    DialogHost {}
    SnackBarHost {
        id: snackHost
    }

    TestCase {
        id: test
        name: "HomePage"
        when: windowShown

        property var scene
        property var chat
        property var field

        function init() {
            scene = createTemporaryObject(pageComponent, root)
            chat = scene.chat
            field = findChild(scene.page, "chat_input_field")
            // The page starts the chat once its first frame is up.
            tryVerify(() => chat.log.count("initialize") === 1)
            tryVerify(() => field.activeFocus)
        }

        function typeAndSend(text) {
            field.text = text
            field.forceActiveFocus()
            keyClick(Qt.Key_Return)
        }

        function test_firstFrameInitialisesAndFocusesTheInput() {
            compare(chat.log.count("initialize"), 1)
            verify(field.activeFocus)
        }

        // The chat takes the text whole (trimmed, with the conversation,
        // history and mode of this moment); the input clears at once.
        function test_sendHandsTheInputToTheChatAndClears() {
            chat.log.clear()
            typeAndSend("  Hello there  ")
            compare(chat.log.calls, ["send"])
            compare(chat.log.argumentsOf("send", 0), ["  Hello there  "])
            tryCompare(field, "text", "")
            verify(field.activeFocus)
        }

        function test_blankInputSendsNothing() {
            chat.log.clear()
            typeAndSend("   ")
            compare(chat.log.argumentsOf("send", 0), ["   "])
            compare(field.text, "   ")
        }

        function test_streamingShowsTheListAndRefocusesWhenIdle() {
            const list = findChild(scene.page, "messageList")
            const empty = findChild(scene.page, "chatEmptyState")
            verify(empty.visible)
            chat.addMessage("user", "Hi")
            chat.startSending()
            verify(list.visible)
            verify(!empty.visible)
            compare(findChild(scene.page, "chatInput").streaming, true)
            chat.streamChunk("Hel")
            chat.streamChunk("lo")
            compare(list.count, 2)
            findChild(scene.page, "sidebarToggle").forceActiveFocus()
            verify(!field.activeFocus)
            chat.finishAnswer("Hello")
            tryVerify(() => field.activeFocus)
            compare(findChild(scene.page, "chatInput").streaming, false)
        }

        function test_typingWhileStreamingCancelsButClearingDoesNot() {
            chat.startSending()
            field.forceActiveFocus()
            keyClick(Qt.Key_A)
            compare(chat.log.count("cancelStreaming"), 1)
            findChild(scene.page, "chatInput").clear()
            compare(chat.log.count("cancelStreaming"), 1)
        }

        function test_retrySendsTheLastQuestionAfterTheMessagesBeforeIt() {
            chat.addMessage("user", "q1")
            chat.addMessage("assistant", "a1")
            chat.addMessage("user", "q2")
            chat.fail("Rate limited")
            const banner = findChild(scene.page, "chatErrorBanner")
            verify(banner.visible)
            chat.log.clear()
            mouseClick(findChild(banner, "retryButton"))
            tryCompare(chat.log, "calls", ["retryLastMessage", "sendMessage"])
            compare(chat.log.argumentsOf("sendMessage", 0), ["q2", ["q1", "a1"]])
        }

        function test_regenerateSendsWithEverythingButTheLastMessage() {
            chat.addMessage("user", "q1")
            chat.addMessage("assistant", "a1")
            field.text = "draft"
            chat.log.clear()
            findChild(scene.page, "messageList").regenerateRequested()
            compare(chat.log.argumentsOf("sendMessage", 0), ["q1", ["q1"]])
            compare(field.text, "draft")
        }

        function test_ctrlETogglesTheContextPanelWhileTheInputHasFocus() {
            const panel = findChild(scene.page, "contextPanel")
            verify(field.activeFocus)
            compare(panel.open, true)
            keyClick(Qt.Key_E, Qt.ControlModifier)
            compare(panel.open, false)
            keyClick(Qt.Key_E, Qt.ControlModifier)
            compare(panel.open, true)
            verify(field.activeFocus)
        }

        function test_columnIsLimitedOnlyWithBothPanelsClosed_data() {
            return [{tag: "both closed", sidebar: false, panel: false, limited: true},
                    {tag: "sidebar open", sidebar: true, panel: false, limited: false},
                    {tag: "panel open", sidebar: false, panel: true, limited: false},
                    {tag: "both open", sidebar: true, panel: true, limited: false}]
        }

        function test_columnIsLimitedOnlyWithBothPanelsClosed(data) {
            scene.page.sidebarOpen = data.sidebar
            scene.page.contextPanelOpen = data.panel
            const column = findChild(scene.page, "chatColumn")
            if (data.limited)
                tryCompare(column, "width", 900)
            else
                tryVerify(() => column.width > 900 - 1 && column.width === column.parent.width)
        }

        function test_statisticsFooterFromFiveMessages() {
            const footer = findChild(scene.page, "mcpStatsFooter")
            for (let i = 0; i < 4; ++i)
                chat.addMessage(i % 2 === 0 ? "user" : "assistant", "m" + i)
            verify(!footer.visible)
            chat.addMessage("assistant", "m4")
            verify(footer.visible)
        }

        function test_emptyStateChipsFollowTheMode() {
            const globalChip = findChild(scene.page, "globalContextChip")
            const anonymousChip = findChild(scene.page, "anonymousModeChip")
            chat.mode = "none"
            verify(!globalChip.selected && !anonymousChip.selected)
            chat.mode = "anonymous"
            verify(!globalChip.selected && anonymousChip.selected)
            mouseClick(globalChip)
            compare(chat.log.argumentsOf("toggleSource", 0), ["virtual-global-context"])
            verify(globalChip.selected && !anonymousChip.selected)
            verify(field.activeFocus)
        }

        // In the smallest window with both side panels open the chips wrap
        // to three rows; the empty state still shows the last one whole.
        function test_everyChipShowsWholeInTheSmallestWindow_data() {
            return [{tag: "1000 by 700, both panels", width: 1000, height: 700, sidebar: true},
                    {tag: "1400 by 900, both panels", width: 1400, height: 900, sidebar: true},
                    {tag: "1000 by 700, the panel alone", width: 1000, height: 700, sidebar: false}]
        }

        function test_everyChipShowsWholeInTheSmallestWindow(data) {
            root.width = data.width
            root.height = data.height
            scene.page.sidebarOpen = data.sidebar
            const empty = findChild(scene.page, "chatEmptyState")
            const chip = findChild(scene.page, "createContextChip")
            tryVerify(() => findChild(scene.page, "chatSidebar").width === (data.sidebar ? 240 : 0))
            waitForRendering(scene.page)
            const bottom = chip.mapToItem(empty, 0, chip.height).y
            const shown = empty.height
            root.width = 1400
            root.height = 900
            verify(bottom <= shown, "the last chip ends at " + bottom + " of " + shown)
        }

        function test_snackBarsFloatAboveTheInputCard() {
            SnackBars.show("Message copied to clipboard", SnackBars.Success, 60000)
            const bar = findChild(snackHost, "snackBar")
            const input = findChild(scene.page, "chatInput")
            const cardTop = input.mapToItem(root, 0, input.cardMargin).y
            tryVerify(() => bar.visible)
            verify(bar.mapToItem(root, 0, bar.height).y <= cardTop,
                   "the snack bar ends at " + bar.mapToItem(root, 0, bar.height).y + ", the card starts at " + cardTop)
            SnackBars.finished()
        }
    }
}
