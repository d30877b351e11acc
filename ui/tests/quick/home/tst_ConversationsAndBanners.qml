import QtQuick
import QtQuick.Controls
import QtTest
import Brevantis
import BrevantisTesting

// Switching and deleting conversations from the sidebar, the sidebar's
// states, the banners' visibility and the top bar's branding.
Item {
    id: root
    width: 1400
    height: 900

    Component {
        id: pageComponent
        Item {
            property alias chat: fakeChat
            property alias page: homePage
            property alias connectivity: connectivity
            width: root.width
            height: root.height
            FakeHomeChat { id: fakeChat }
            CallLog { id: connectivityLog }
            QtObject {
                id: connectivity
                property var online
                property bool ollamaSelected: false
                readonly property CallLog log: connectivityLog
                function selectOllama() {
                    connectivityLog.record("selectOllama")
                    ollamaSelected = true
                }
            }
            HomePage {
                id: homePage
                anchors.fill: parent
                sidebarOpen: true
                chat: fakeChat
                conversations: fakeChat.conversations
                context: QtObject { readonly property string mode: "anonymous" }
                connectivity: connectivity
            }
        }
    }

    DialogHost { id: dialog }
    SnackBarHost {}

    TestCase {
        name: "ConversationsAndBanners"
        when: windowShown

        property var scene
        property var chat

        function init() {
            scene = createTemporaryObject(pageComponent, root)
            chat = scene.chat
            chat.setConversations([{id: "c1", title: "Trip planning"}, {id: "c2", title: "Budget review"}])
            tryCompare(findChild(scene.page, "chatSidebar"), "width", 240)
        }

        function item(index) {
            const list = findChild(scene.page, "conversationList")
            list.forceLayout()
            return list.itemAtIndex(index)
        }

        function test_tapSelectsByIdAndMarksTheRow() {
            mouseClick(item(1))
            compare(chat.log.argumentsOf("switchToConversation", 0), ["c2"])
            verify(item(1).selected)
            verify(!item(0).selected)
        }

        function test_unknownConversationChangesNothing() {
            chat.switchToConversation("gone")
            compare(chat.currentConversationId, "")
        }

        function test_deleteAsksFirst_data() {
            return [{tag: "confirm", answer: "confirmButton", deletes: 1},
                     {tag: "cancel", answer: "cancelButton", deletes: 0},
                     {tag: "dismiss", answer: "", deletes: 0}]
        }

        function test_deleteAsksFirst(data) {
            mouseClick(item(1))
            // Opening a conversation puts the focus back into the input shortly after.
            tryVerify(() => findChild(scene.page, "chat_input_field").activeFocus)
            mouseClick(findChild(item(0), "deleteConversationButton"))
            tryCompare(dialog, "opened", true)
            compare(dialog.title, "Delete Conversation?")
            compare(findChild(dialog, "questionText").text,
                    "Are you sure you want to delete \"Trip planning\"? This action cannot be undone.")
            // The bin button does not select its row.
            compare(chat.log.count("switchToConversation"), 1)
            if (data.answer.length > 0)
                mouseClick(findChild(dialog.footer, data.answer))
            else
                keyClick(Qt.Key_Escape)
            tryCompare(dialog, "visible", false)
            compare(chat.log.count("deleteConversation"), data.deletes)
            // Deleting another conversation leaves the selection as it was.
            compare(chat.currentConversationId, "c2")
        }

        function test_deletingTheOpenConversationEmptiesTheChat() {
            mouseClick(item(0))
            chat.addMessage("user", "Where to?")
            mouseClick(findChild(item(0), "deleteConversationButton"))
            tryCompare(dialog, "opened", true)
            mouseClick(findChild(dialog.footer, "confirmButton"))
            tryCompare(chat, "currentConversationId", "")
            verify(findChild(scene.page, "chatEmptyState").visible)
            verify(!item(0).selected)
        }

        function test_aFailedDeleteIsToldAndKeepsTheRow() {
            while (SnackBars.queued > 0)
                SnackBars.finished()
            chat.conversations.deleteFailure = "Cannot delete document c1: Permission denied"
            mouseClick(findChild(item(0), "deleteConversationButton"))
            tryCompare(dialog, "opened", true)
            mouseClick(findChild(dialog.footer, "confirmButton"))
            tryVerify(() => SnackBars.current.text
                      === "Failed to delete the conversation: Cannot delete document c1: Permission denied")
            compare(SnackBars.current.kind, SnackBars.Error)
            compare(item(0).conversationId, "c1")
            compare(findChild(scene.page, "conversationList").count, 2)
        }

        function test_sidebarStates_data() {
            return [{tag: "loading", loading: true, error: "", rows: [], shown: "conversationsLoading"},
                    {tag: "failed", loading: false, error: "disk full", rows: [], shown: "conversationsError"},
                    {tag: "empty", loading: false, error: "", rows: [], shown: "conversationsEmpty"},
                    {tag: "rows", loading: false, error: "", rows: [{id: "c1", title: "A"}], shown: "conversationList"}]
        }

        function test_sidebarStates(data) {
            chat.setConversations(data.rows)
            chat.conversations.loading = data.loading
            chat.conversations.errorText = data.error
            for (const name of ["conversationsLoading", "conversationsError", "conversationsEmpty", "conversationList"])
                compare(findChild(scene.page, name).visible, name === data.shown, name)
            // "New Conversation" works whatever the list shows.
            mouseClick(findChild(scene.page, "newConversationButton"))
            compare(chat.log.count("newConversation"), 1)
        }

        function test_aClosedSidebarShowsAndTakesNothing() {
            const row = item(0)
            const rowCentre = row.mapToItem(root, row.width / 2, row.height / 2)
            scene.page.sidebarOpen = false
            tryCompare(findChild(scene.page, "chatSidebar"), "width", 0)
            for (const name of ["sidebarContent", "conversationList", "newConversationButton"])
                verify(!findChild(scene.page, name).visible, name)
            verify(!row.visible)
            mouseClick(root, rowCentre.x, rowCentre.y)
            compare(chat.log.count("switchToConversation"), 0)

            scene.page.sidebarOpen = true
            tryCompare(findChild(scene.page, "chatSidebar"), "width", 240)
            verify(findChild(scene.page, "conversationList").visible)
        }

        function test_offlineBannerVisibility_data() {
            return [{tag: "no result yet", online: undefined, ollama: false, shown: false},
                    {tag: "online", online: true, ollama: false, shown: false},
                    {tag: "offline with ollama", online: false, ollama: true, shown: false},
                    {tag: "offline hosted", online: false, ollama: false, shown: true}]
        }

        function test_offlineBannerVisibility(data) {
            scene.connectivity.online = data.online
            scene.connectivity.ollamaSelected = data.ollama
            const banner = findChild(scene.page, "offlineModeBanner")
            compare(banner.visible, data.shown)
            compare(banner.height > 0, data.shown)
        }

        function test_useOllamaHidesTheBanner() {
            scene.connectivity.online = false
            const banner = findChild(scene.page, "offlineModeBanner")
            mouseClick(findChild(banner, "useOllamaButton"))
            compare(scene.connectivity.log.count("selectOllama"), 1)
            verify(!banner.visible)
        }

        function test_errorBannerOnlyWhileFailed() {
            const banner = findChild(scene.page, "chatErrorBanner")
            verify(!banner.visible)
            chat.fail("The service answered 500")
            verify(banner.visible)
            compare(findChild(banner, "noticeText").text, "The service answered 500")
            chat.startSending()
            verify(!banner.visible)
        }

        function test_brandingNeedsRoomAndTooltipsSwap() {
            const bar = findChild(scene.page, "chatTopBar")
            verify(findChild(bar, "brandingName").visible)
            compare(findChild(bar, "sidebarToggle").tip, "Close conversation list")
            scene.page.sidebarOpen = false
            compare(findChild(bar, "sidebarToggle").tip, "Open conversation list")
            scene.width = 760
            tryVerify(() => bar.sideWidth <= 150)
            verify(!findChild(bar, "brandingName").visible)
            verify(findChild(bar, "sidebarToggle").visible)
        }

        // Between "room for the branding" and "room for all of it", the logo
        // shows alone: the name is never cut to its first letters.
        function test_brandingNameIsWholeOrHidden() {
            const bar = findChild(scene.page, "chatTopBar")
            const name = findChild(bar, "brandingName")
            let shown = 0
            for (let width = 760; width <= 1400; width += 20) {
                scene.width = width
                waitForRendering(bar)
                if (!name.visible)
                    continue
                ++shown
                verify(name.width >= name.implicitWidth - 0.5,
                       width + ": the name is " + name.width + " of " + name.implicitWidth + " wide")
            }
            verify(shown > 0, "the name shows where there is room")
        }

        // With the name hidden for want of room, the logo stays beside the
        // menu button rather than drifting into the space the name leaves.
        function test_logoKeepsBesideTheMenuButton() {
            const bar = findChild(scene.page, "chatTopBar")
            const toggle = findChild(bar, "sidebarToggle")
            const logo = findChild(bar, "brandingLogo")
            const name = findChild(bar, "brandingName")
            scene.page.sidebarOpen = false
            let alone = 0
            for (let width = 1000; width <= 1100; width += 10) {
                scene.width = width
                waitForRendering(bar)
                if (!logo.visible)
                    continue
                if (!name.visible)
                    ++alone
                compare(logo.x, toggle.x + toggle.width + Theme.spacingS, width + ": the logo's place")
            }
            verify(alone > 0, "some width shows the logo without the name")
        }
    }
}
