import QtQuick
import QtQuick.Controls
import QtTest
import Brevantis
import BrevantisTesting

// In the program's own window, every text shown on the home page (the
// sidebar, the chat's empty state and the context panel with a source) and
// on the settings page is set in the program's font, the monospace family
// or the icon font: none falls back to the system's default.
Item {
    id: root
    width: 1400
    height: 900

    TestServices { id: services }
    ChatServices { id: model }

    Component {
        id: windowComponent
        AppWindow {}
    }

    TestCase {
        name: "PageFonts"
        when: windowShown

        // Text, Label, TextEdit and TextInput items: they draw text with a
        // font of their own (a control draws through its content item).
        function isText(item) {
            return item.font !== undefined && item.text !== undefined && item.horizontalAlignment !== undefined
                && item.contentWidth !== undefined
        }

        function shownTexts(item, found) {
            if (!item.visible || item.opacity === 0)
                return found
            if (isText(item) && String(item.text).trim() !== "")
                found.push(item)
            for (let i = 0; i < item.children.length; ++i)
                shownTexts(item.children[i], found)
            return found
        }

        function strays(page) {
            const families = [Theme.textFamily, Theme.displayFamily, Theme.monoFamily, Theme.iconFamily]
            const texts = shownTexts(page, [])
            verify(texts.length > 10, "the page shows its texts: " + texts.length)
            return texts.filter(text => !families.includes(text.font.family))
                .map(text => "\"" + text.text + "\" in " + text.font.family)
        }

        function test_everyShownTextIsInTheProgramsFonts() {
            model.resetChat()
            services.reset()
            services.writeDocument("context_sources", "notes", {
                id: "notes", type: "snippet", path: "Release notes", content: "Ship on Friday.", tokenCount: 4})
            const window = createTemporaryObject(windowComponent, root)
            const stack = window.pages
            tryVerify(() => stack.currentItem && stack.currentItem.objectName === "homePage" && !stack.busy)
            const home = stack.currentItem
            home.sidebarOpen = true
            tryVerify(() => findChild(home, "sourceTile_notes") !== null)
            tryCompare(findChild(home, "chatSidebar"), "width", 240)
            waitForRendering(window.contentItem)
            compare(strays(home), [], "the home page")

            mouseClick(findChild(home, "settingsButton"))
            tryVerify(() => stack.currentItem.objectName === "settingsPage" && !stack.busy)
            waitForRendering(window.contentItem)
            compare(strays(stack.currentItem), [], "the settings page")
        }
    }
}
