import QtQuick
import QtQuick.Controls
import QtTest
import Brevantis
import BrevantisTesting

// The settings page opened from the home page: its sections, the MCP-only
// switch, the version line, and "Delete All Data" (asked first; on success
// back on the home page with the success message, the store cleared but for
// presets, and the native router emptied).
Item {
    id: root
    width: 1400
    height: 900

    TestServices { id: services }

    Component {
        id: stackComponent
        StackView {
            id: pageStack
            property alias chat: fakeChat
            anchors.fill: parent
            FakeHomeChat { id: fakeChat }
            // As the application's window follows the root view's routes.
            Connections {
                target: Navigator
                function onPageRequested(page, replace, properties) {
                    pageStack.push(page, properties)
                }
            }
            initialItem: HomePage {
                objectName: "homePage"
                chat: fakeChat
                conversations: fakeChat.conversations
                context: QtObject { readonly property string mode: "anonymous" }
                connectivity: QtObject {
                    readonly property bool online: true
                    readonly property bool ollamaSelected: true
                }
            }
        }
    }

    DialogHost { id: dialog }
    SnackBarHost {}

    TestCase {
        name: "SettingsPage"
        when: windowShown

        property var stack

        function init() {
            services.reset()
            while (SnackBars.current.text !== undefined)
                SnackBars.finished()
            stack = createTemporaryObject(stackComponent, root)
            mouseClick(findChild(stack.currentItem, "settingsButton"))
            tryCompare(stack, "busy", false)
            compare(stack.currentItem.objectName, "settingsPage")
        }

        // Scrolls the page until the item is in view, for a click on it.
        function reveal(name) {
            const page = stack.currentItem
            const item = findChild(page, name)
            const flick = findChild(page, "settingsScroller").contentItem
            flick.contentY = Math.min(item.mapToItem(flick.contentItem, 0, 0).y - 100, flick.contentHeight - flick.height)
            return item
        }

        function test_sectionsInOrder() {
            const titles = []
            const sections = findChild(stack.currentItem, "settingsSections")
            for (let i = 0; i < sections.children.length; ++i) {
                const child = sections.children[i]
                if (child.subtitle !== undefined)
                    titles.push(child.title)
            }
            compare(titles, ["API Keys", "Session Statistics", "Context Protocol", "Provider Information",
                             "Data Management"])
            verify(findChild(stack.currentItem, "claudeKeyCard").y < findChild(stack.currentItem, "geminiKeyCard").y)
            verify(findChild(stack.currentItem, "geminiKeyCard").y < findChild(stack.currentItem, "gptKeyCard").y)
        }

        function test_mcpOnlySwitchOnlyReportsItsPosition() {
            const page = stack.currentItem
            const toggles = []
            page.mcpOnlyToggled.connect(checked => toggles.push(checked))
            const toggle = reveal("mcpOnlySwitch")
            compare(toggle.checked, true)
            mouseClick(toggle)
            compare(toggles, [false])
            // The application's settings took the position, and give it back
            // to the page.
            tryCompare(toggle, "checked", false)
            compare(stack.chat.log.calls, ["initialize"])
            mouseClick(toggle)
            tryCompare(toggle, "checked", true)
        }

        function test_backReturnsToTheHomePage() {
            mouseClick(findChild(stack.currentItem, "backButton"))
            tryCompare(stack, "busy", false)
            compare(stack.currentItem.objectName, "homePage")
            tryVerify(() => findChild(stack.currentItem, "chat_input_field").activeFocus)
        }

        function test_deleteAllDataAsksFirst_data() {
            return [{tag: "confirm", answer: "confirmButton", deleted: true},
                    {tag: "cancel", answer: "cancelButton", deleted: false},
                    {tag: "dismiss", answer: "", deleted: false}]
        }

        function test_deleteAllDataAsksFirst(data) {
            services.writeDocument("conversations", "c1", {id: "c1", title: "Trip"})
            services.writeDocument("messages", "m1", {id: "m1", content: "Hi"})
            services.writeDocument("context_presets", "p1", {id: "p1", name: "Work", sourceIds: [],
                                   description: null, icon: null, createdAt: "2026-01-02T10:00:00.000",
                                   updatedAt: "2026-01-02T10:00:00.000"})
            const clearsBefore = services.routerCalls().filter(call => call === "clear").length
            mouseClick(reveal("deleteAllDataButton"))
            const dialog = findChild(stack.currentItem, "deleteAllDataDialog")
            tryCompare(dialog, "opened", true)
            if (data.answer.length > 0)
                mouseClick(findChild(dialog.footer, data.answer))
            else
                keyClick(Qt.Key_Escape)
            // Confirmed, the page closes and takes its dialog with it.
            tryVerify(() => !dialog || !dialog.visible)
            if (data.deleted) {
                tryVerify(() => SnackBars.current.text === "All data deleted successfully", 5000, SnackBars.current.text)
                compare(SnackBars.current.kind, SnackBars.Success)
                compare(stack.currentItem.objectName, "homePage")
                verify(!services.hasDocument("conversations", "c1"))
                verify(!services.hasDocument("messages", "m1"))
                verify(services.hasDocument("context_presets", "p1"))
                compare(services.routerCalls().filter(call => call === "clear").length, clearsBefore + 1)
            } else {
                compare(stack.currentItem.objectName, "settingsPage")
                verify(services.hasDocument("conversations", "c1"))
            }
        }

        // The confirmation says what goes, beside a red warning, that it
        // cannot be undone, and offers the red "Delete All Data".
        function test_deleteAllDataDialogSaysWhatGoes() {
            mouseClick(reveal("deleteAllDataButton"))
            const dialog = findChild(stack.currentItem, "deleteAllDataDialog")
            tryCompare(dialog, "opened", true)
            compare(findChild(dialog.header, "deleteAllDataTitle").text, "Delete All Data?")
            const warning = findChild(dialog.header, "deleteAllDataWarningIcon")
            compare(warning.name, "warning_amber")
            compare(warning.color, Theme.errorText)
            const texts = []
            for (let i = 0; i < dialog.contentItem.children.length; ++i) {
                const child = dialog.contentItem.children[i]
                if (child.text !== undefined)
                    texts.push(child.text)
            }
            compare(texts, ["This will permanently delete:", "All conversations", "All messages",
                            "All context sources", "This action cannot be undone"])
            compare(findChild(dialog.contentItem, "cannotBeUndone").tone, NoticeBox.Error)
            const confirm = findChild(dialog.footer, "confirmButton")
            compare(confirm.text, "Delete All Data")
            compare(confirm.iconName, "delete_forever")
            compare(confirm.fill, Theme.error)
            keyClick(Qt.Key_Escape)
            tryCompare(dialog, "visible", false)
        }

        function test_versionLine() {
            const page = stack.currentItem
            // The application's own version text.
            verify(findChild(page, "versionText").text.startsWith("Version "))
            page.versionLoading = true
            verify(!findChild(page, "versionText").visible)
            page.versionLoading = false
            page.versionText = "Version 1.0.0 (build 1)"
            verify(findChild(page, "versionText").visible)
            compare(findChild(page, "versionText").text, "Version 1.0.0 (build 1)")
        }
    }
}
