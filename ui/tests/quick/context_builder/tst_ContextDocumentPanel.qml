import QtQuick
import QtQuick.Controls
import QtTest
import Brevantis
import BrevantisTesting

Item {
    id: root
    width: 600
    height: 800

    // Where tooltips show.
    readonly property Item overlay: Overlay.overlay

    Component {
        id: panelComponent
        ContextDocumentPanel {
            anchors.fill: parent
        }
    }

    SnackBarHost {}

    TestCase {
        name: "ContextDocumentPanel"
        when: windowShown

        property var panel

        function init() {
            FakeContextBuilder.reset()
            while (SnackBars.queued > 0)
                SnackBars.finished()
            TestClipboard.clear()
            panel = createTemporaryObject(panelComponent, parent)
        }

        function child(name) {
            return findChild(panel, name)
        }

        // Shows a document and waits until the header has laid out its buttons.
        function showDocument(text, processing, operation) {
            FakeContextBuilder.setDocument(text, processing || false, operation || "")
            tryVerify(() => child("copyButton").x > 0)
        }

        function tabButtons() {
            const tabs = child("documentTabs")
            const buttons = []
            for (let i = 0; i < tabs.count; ++i)
                buttons.push(tabs.itemAt(i))
            return buttons
        }

        function test_blankDocumentShowsTheEmptyStateOnly() {
            FakeContextBuilder.setDocument("   ")
            verify(child("documentEmptyState").visible)
            verify(!child("documentTabs").visible)
            verify(!child("copyButton").visible)
            verify(!child("summarizeButton").visible)
        }

        function test_footerCountsUtf16UnitsAndWhiteSpacePieces() {
            FakeContextBuilder.setDocument(" two 😀")
            tryCompare(child("characterCount"), "text", "7 characters")
            compare(child("wordCount").text, "~3 words")
            compare(tabButtons().map(b => b.text),
                    ["Full Content", "Detailed (~375 tokens)", "Brief (~125 tokens)", "Headline (~25 tokens)"])
        }

        function test_copyTakesTheSelectedTabsText_data() {
            return [{tag: "full", tab: 0, copied: "# Doc\nbody"},
                    {tag: "detailed", tab: 1, copied: "No detailed summary generated yet"},
                    {tag: "brief", tab: 2, copied: "No brief summary generated yet"},
                    {tag: "headline", tab: 3, copied: "No headline summary generated yet"}]
        }

        function test_copyTakesTheSelectedTabsText(data) {
            showDocument("# Doc\nbody")
            mouseClick(tabButtons()[data.tab])
            mouseClick(child("copyButton"))
            compare(TestClipboard.text(), data.copied)
            compare(SnackBars.current.text, "Copied to clipboard")
        }

        function test_summariesRunThenRelabelAndStayWhenTheDocumentChanges() {
            showDocument("# Doc\nbody")
            mouseClick(tabButtons()[2])
            mouseClick(child("summarizeButton"))
            tryVerify(() => child("processingStrip").visible)
            compare(findChild(child("processingStrip"), "stripText").text, "Generating summaries...")
            verify(!child("summarizeButton").enabled)
            FakeContextBuilder.finishSummaries("Long summary", "Short summary", "Headline")
            tryVerify(() => SnackBars.current.text === "✅ Summaries generated!")
            verify(!child("processingStrip").visible)
            compare(tabButtons()[1].text, "Detailed (~42 tokens)")
            compare(tabButtons()[2].text, "Brief (~11 tokens)")
            compare(child("documentTabs").currentIndex, 2)
            FakeContextBuilder.setDocument("# Doc\nbody and more")
            mouseClick(tabButtons()[2])
            mouseClick(child("copyButton"))
            compare(TestClipboard.text(), "Short summary")
            compare(FakeContextBuilder.log.count("generateSummaries"), 1)
        }

        function test_failedSummariesSayWhatFailed() {
            showDocument("# Doc")
            mouseClick(child("summarizeButton"))
            FakeContextBuilder.failSummaries("No API key configured for openai")
            tryVerify(() => SnackBars.current.text === "Failed to generate summaries: No API key configured for openai")
            verify(child("errorStrip").visible)
            compare(findChild(child("errorStrip"), "stripText").text,
                    "Failed to generate summaries: No API key configured for openai")
            compare(tabButtons()[1].text, "Detailed (~375 tokens)")
        }

        // The pointer stays on the button through a failed generation: its
        // tooltip, gone with the press, does not come back over the error
        // strip; it shows again once the pointer has left and come back.
        // Whether a tooltip with that text is up.
        function tipShown(text, item) {
            item = item || root.overlay
            if (!item.visible)
                return false
            if (item.text === text)
                return true
            for (let i = 0; i < item.children.length; ++i) {
                if (tipShown(text, item.children[i]))
                    return true
            }
            return false
        }

        function test_noTooltipOverTheErrorStripAfterAFailure() {
            showDocument("# Doc")
            const button = child("summarizeButton")
            // As on a desktop, where the pointer hovers.
            button.hoverEnabled = true
            mouseMove(button, button.width / 2, button.height / 2)
            tryVerify(() => tipShown("Generate summaries"))
            mouseClick(button)
            FakeContextBuilder.failSummaries("timed out")
            tryVerify(() => child("errorStrip").visible)
            tryVerify(() => button.enabled)
            waitForRendering(panel)
            verify(button.hovered, "the pointer is still on the button")
            tryVerify(() => !tipShown("Generate summaries"), 3000, "no tooltip over the error strip")
            mouseMove(panel, panel.width / 2, panel.height / 2)
            mouseMove(button, button.width / 2, button.height / 2)
            tryVerify(() => tipShown("Generate summaries"))
        }

        // In the panel of a 1000 wide window (500) and a wide one (600),
        // the four tabs fit, and the first label starts 16 from the edge,
        // as the header's icon and the document's text do.
        function test_tabsFitWithTheirLabelsInLine_data() {
            return [{tag: "narrow", width: 500}, {tag: "wide", width: 600}]
        }

        function test_tabsFitWithTheirLabelsInLine(data) {
            panel.anchors.fill = undefined
            panel.width = data.width
            panel.height = 800
            showDocument("# Doc\nbody")
            const tabs = child("documentTabs")
            const buttons = tabButtons()
            waitForRendering(tabs)
            const last = buttons[3]
            const right = last.mapToItem(panel, last.width, 0).x
            verify(right <= data.width - Theme.spacingS, "the last tab ends at " + right + " of " + data.width)
            const first = buttons[0]
            compare(first.mapToItem(panel, first.leftPadding, 0).x, Theme.spacingM)
            compare(child("documentMarkdown").mapToItem(panel, 0, 0).x, Theme.spacingM)
        }

        // Block quotes of the document show with a bar at their side.
        function test_fullContentDrawsABarBesideAQuote() {
            showDocument("# Doc\n\n> Keep the release notes short.\n\nAfter.")
            const markdown = child("documentMarkdown")
            const shownBars = () => {
                const bars = []
                for (let i = 0; i < markdown.children.length; ++i) {
                    const bar = findChild(markdown.children[i], "quoteBar")
                    if (bar && bar.visible)
                        bars.push(bar)
                }
                return bars
            }
            tryVerify(() => shownBars().length === 1)
            verify(shownBars()[0].height > 10, "as high as the quote: " + shownBars()[0].height)
        }

        function test_whileAnAnswerStreamsOnlyCopyStaysEnabled() {
            showDocument("# Half", true, "Updating document...")
            verify(child("processingStrip").visible)
            compare(findChild(child("processingStrip"), "stripText").text, "Updating document...")
            verify(!child("summarizeButton").enabled)
            mouseClick(child("copyButton"))
            compare(TestClipboard.text(), "# Half")
        }
    }
}
