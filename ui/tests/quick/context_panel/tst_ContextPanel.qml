import QtQuick
import QtTest
import Brevantis
import BrevantisTesting

// The panel's frame over the real holders: the token summary and "Build
// Context" by what is included, a top that stays while it grows, the empty
// state, the slide that reverses from where it is, and the session
// statistics with nothing counted yet.
Item {
    id: root
    width: 420
    height: 700

    ContextStateFixture {
        id: fixture
    }

    Component {
        id: panelComponent
        ContextPanel {
            height: 700
        }
    }

    Component {
        id: statsComponent
        MCPSessionStatsPanel {
            width: 480
        }
    }

    SignalSpy {
        id: builderRequests
        signalName: "openContextBuilder"
    }

    TestCase {
        name: "ContextPanel"
        when: windowShown

        function showPanel(mode) {
            fixture.storeDocument("context_mode_preference/mode", JSON.stringify({value: mode}))
            fixture.storeSource("a", "Architecture notes", 999999)
            fixture.storeDocument("context_source_selections/selections", JSON.stringify({
                selections: {a: false}, lockedRelevance: {}, mutedSources: [], soloedSources: []}))
            fixture.start()
            tryVerify(() => fixture.settled(1))
            const panel = createTemporaryObject(panelComponent, root, {open: true})
            tryCompare(panel, "revealed", 1)
            tryVerify(() => findChild(panel, "sourceTile_a") !== null)
            waitForRendering(panel)
            builderRequests.clear()
            builderRequests.target = panel
            return panel
        }

        function test_buildContextFollowsWhatIsIncluded() {
            const panel = showPanel("none")
            const build = findChild(panel, "buildContextButton")
            tryCompare(findChild(panel, "tokenTotals"), "text", "0 / 1000.0k")
            verify(!build.visible, "no mode, no preset and no source included")

            mouseClick(findChild(findChild(panel, "sourceTile_a"), "includeCheckBox"))
            tryCompare(findChild(panel, "tokenTotals"), "text", "1000.0k / 1000.0k")
            tryCompare(build, "visible", true)
            mouseClick(build)
            compare(builderRequests.count, 1)
            compare(builderRequests.signalArguments[0][0], "")
        }

        // Anonymous mode shows no source included, whatever the stored
        // selections say (the home page sets it at its start without
        // touching them): one click includes a source.
        function test_oneClickIncludesASourceFromAnonymousMode() {
            const panel = showPanel("none")
            const box = findChild(findChild(panel, "sourceTile_a"), "includeCheckBox")
            mouseClick(box)
            tryCompare(box, "checked", true)
            fixture.setMode("anonymous")
            tryCompare(box, "checked", false)

            mouseClick(box)
            tryCompare(box, "checked", true)
            compare(fixture.mode(), "none")
            compare(fixture.includedIds(), ["a"])
            verify(!findChild(panel, "presetTile_virtual-anonymous-mode").selected)
        }

        // A touch tap, or a quick click: the pointer arrives from outside the
        // tile and presses and lets go at once, before a frame is laid out.
        // The source is included, left out and included again; no edit is
        // asked for.
        function test_quickClickWithNoHoverBeforeTogglesTheSource() {
            const panel = showPanel("none")
            const tile = findChild(panel, "sourceTile_a")
            const box = findChild(tile, "includeCheckBox")
            const away = panel.mapToItem(root, panel.width / 2, panel.height - 1)
            for (const included of [true, false, true]) {
                mouseMove(root, away.x, away.y)
                waitForRendering(panel)
                verify(!findChild(tile, "editButton").visible, "no hover before the click")
                const point = box.mapToItem(root, box.width / 2, box.height / 2)
                mouseMove(root, point.x, point.y)
                mousePress(root, point.x, point.y)
                mouseRelease(root, point.x, point.y)
                tryCompare(box, "checked", included)
                compare(builderRequests.count, 0, "no edit asked for")
            }
        }

        function test_anonymousModeCountsAsIncluded() {
            const panel = showPanel("anonymous")
            tryVerify(() => findChild(panel, "buildContextButton").visible)
            compare(findChild(panel, "tokenTotals").text, "0 / 1000.0k")
        }

        // With more sources than fit, what grows above them ("Build
        // Context", a saved preset) pushes the sources down: the token
        // summary stays where the user left it.
        function test_topStaysWhileItGrows_data() {
            return [
                {tag: "ticking the first source", savePreset: false, scrolled: 0},
                {tag: "ticking the first source, scrolled a little", savePreset: false, scrolled: 30},
                {tag: "saving a preset", savePreset: true, scrolled: 0},
            ]
        }

        function test_topStaysWhileItGrows(data) {
            fixture.storeDocument("context_mode_preference/mode", JSON.stringify({value: "none"}))
            for (let i = 0; i < 12; ++i)
                fixture.storeSource("s" + i, "Source " + i, 100)
            fixture.start()
            tryVerify(() => fixture.settled(12))
            const panel = createTemporaryObject(panelComponent, root, {open: true})
            tryCompare(panel, "revealed", 1)
            tryVerify(() => findChild(panel, "sourceTile_s0") !== null)
            const build = findChild(panel, "buildContextButton")
            const tick = () => mouseClick(findChild(findChild(panel, "sourceTile_s0"), "includeCheckBox"))
            if (data.savePreset) {
                tick()
                tryCompare(build, "visible", true)
            }
            findChild(panel, "sourceList").contentY += data.scrolled
            const totals = findChild(panel, "tokenTotals")
            const top = totals.mapToItem(panel, 0, 0).y

            if (data.savePreset) {
                mouseClick(findChild(panel, "newPresetButton"))
                const field = findChild(panel, "presetNameField")
                tryCompare(field, "activeFocus", true)
                field.text = "Mine"
                keyClick(Qt.Key_Return)
                tryVerify(() => findChild(panel, "newPresetButton").visible)
                compare(fixture.presetNames(), ["Mine"])
            } else {
                tick()
                tryCompare(build, "visible", true)
            }
            waitForRendering(panel)
            compare(totals.mapToItem(panel, 0, 0).y, top)
        }

        function test_emptyStateWithoutSources() {
            fixture.start()
            tryVerify(() => fixture.settled(0))
            const panel = createTemporaryObject(panelComponent, root, {open: true})
            tryVerify(() => findChild(panel, "sourcesEmptyState") !== null && findChild(panel, "sourcesEmptyState").visible)
            verify(!findChild(panel, "sourcesHeading").visible)
            verify(findChild(panel, "presetTile_virtual-anonymous-mode") !== null)
            verify(findChild(panel, "newPresetTile").visible)
        }

        function test_closingWhileOpeningReversesFromWhereItIs() {
            fixture.start()
            const panel = createTemporaryObject(panelComponent, root, {open: false})
            compare(panel.width, 0)
            panel.open = true
            tryVerify(() => panel.clock > 0 && panel.clock < 1)
            const shown = panel.revealed
            panel.open = false
            verify(Math.abs(panel.revealed - shown) < 0.05, "no jump: " + shown + " -> " + panel.revealed)
            tryVerify(() => panel.revealed < shown)
            tryCompare(panel, "width", 0)
        }

        function test_statisticsWithNothingCounted() {
            const stats = createTemporaryObject(statsComponent, root)
            compare(findChild(findChild(stats, "tokensSavedCard"), "statValue").text, "0")
            verify(!findChild(findChild(stats, "tokensSavedCard"), "statNote").visible)
            compare(findChild(findChild(stats, "messagesCard"), "statValue").text, "0")
            verify(!findChild(stats, "savingsInfo").visible)
            stats.tokensSaved = 1500
            compare(findChild(findChild(stats, "tokensSavedCard"), "statValue").text, "1.5k")
            compare(findChild(findChild(stats, "tokensSavedCard"), "statNote").text, "70% reduction")
            verify(findChild(stats, "savingsInfo").visible)
        }
    }
}
