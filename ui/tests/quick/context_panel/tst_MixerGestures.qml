import QtQuick
import QtTest
import Brevantis
import BrevantisTesting

// The mixer bar's gestures inside the scrolling panel, over the real
// holders: {unlocked, locked, muted} x {tap, double tap, drag}, then the
// card and its check box toggling exactly once.
Item {
    id: root
    width: 420
    height: 500

    ContextStateFixture {
        id: fixture
    }

    Component {
        id: panelComponent
        ContextPanel {
            height: 500
            open: true
        }
    }

    TestCase {
        id: test
        name: "MixerGestures"
        when: windowShown

        property var panel

        // A panel whose second source has weight 0.42 and sits below the
        // fold, scrolled into view, with the source in the given state.
        function showPanel(state) {
            fixture.storeSource("a", "Architecture notes", 1200)
            fixture.storeSource("b", "Coding style", 300)
            fixture.storeSource("c", "Glossary", 80)
            if (state !== "unlocked")
                fixture.storeDocument("context_source_selections/selections", JSON.stringify({
                    selections: {a: true, b: true, c: true}, lockedRelevance: {b: 0.8},
                    mutedSources: state === "muted" ? ["b"] : [], soloedSources: []}))
            fixture.start()
            tryVerify(() => fixture.settled(3))
            fixture.setWeights({a: 0.9, b: 0.42, c: 0.1})
            panel = createTemporaryObject(panelComponent, root)
            tryCompare(panel, "revealed", 1)
            const list = findChild(panel, "sourceList")
            tryVerify(() => findChild(panel, "sourceTile_c") !== null)
            const top = list.contentY
            list.contentY = list.contentHeight - list.height
            tryVerify(() => list.contentY > top, 5000, "the list scrolled")
            const tile = findChild(panel, "sourceTile_b")
            tryCompare(tile, "shownWeight", 0.42, 5000, "the bar has reached the assembly's weight")
            compare(findChild(tile, "percentText").text, state === "unlocked" ? "42%" : "80%")
            return tile
        }

        function bar(tile) { return findChild(tile, "mixerBar") }

        function sameLock(actual, expected) {
            if (expected === undefined || actual === undefined)
                return actual === expected
            return Math.abs(actual - expected) < 1e-4
        }

        function test_gestures_data() {
            return [
                {tag: "unlocked tap locks the shown weight", state: "unlocked", gesture: "tap", lock: 0.42},
                {tag: "locked tap changes nothing", state: "locked", gesture: "tap", lock: 0.8},
                {tag: "muted tap does nothing", state: "muted", gesture: "tap", lock: 0.8},
                {tag: "unlocked double tap does nothing", state: "unlocked", gesture: "double", lock: undefined},
                {tag: "locked double tap unlocks", state: "locked", gesture: "double", lock: undefined},
                {tag: "muted double tap does nothing", state: "muted", gesture: "double", lock: 0.8},
                {tag: "unlocked drag past the end stops at 100%", state: "unlocked", gesture: "drag", lock: 1},
                {tag: "locked drag past the start stops at 0%", state: "locked", gesture: "dragLeft", lock: 0},
                {tag: "muted drag does nothing", state: "muted", gesture: "drag", lock: 0.8},
            ]
        }

        function test_gestures(data) {
            const tile = showPanel(data.state)
            const target = bar(tile)
            const list = findChild(panel, "sourceList")
            const contentY = list.contentY
            if (data.gesture === "tap") {
                mouseClick(target, target.width / 2, target.height / 2)
                compare(fixture.lockedRelevance("b"), data.state === "unlocked" ? undefined : 0.8,
                        "a single tap waits until no second tap can follow")
                fixture.advanceClock(1000)
            } else if (data.gesture === "double") {
                mouseDoubleClickSequence(target, target.width / 2, target.height / 2)
                fixture.advanceClock(1000)
            } else {
                const dx = data.gesture === "drag" ? target.width * 2 : -target.width * 2
                mouseDrag(target, target.width / 2, target.height / 2, dx, 0)
            }
            // The shown weight may be a hair short of its target while the bar's
            // animation ends on a busy machine; what is locked is what was shown.
            tryVerify(() => sameLock(fixture.lockedRelevance("b"), data.lock), 5000,
                      "lock " + fixture.lockedRelevance("b"))
            compare(fixture.includedIds(), ["a", "b", "c"], "the bar never toggles the card")
            compare(list.contentY, contentY, "the panel did not scroll")
            compare(fixture.isMuted("b"), data.state === "muted")
        }

        function test_muteAndSoloWorkWhileMuted() {
            const tile = showPanel("muted")
            mouseClick(findChild(tile, "soloButton"))
            tryVerify(() => fixture.isSoloed("b"))
            mouseClick(findChild(tile, "muteButton"))
            tryVerify(() => !fixture.isMuted("b"))
            compare(fixture.includedIds(), ["a", "b", "c"])
        }

        function test_cardAndCheckBoxToggleExactlyOnce() {
            const tile = showPanel("unlocked")
            const card = findChild(tile, "sourceCard")
            mouseClick(card, card.width - 8, 10)
            tryVerify(() => fixture.includedIds().join() === "a,c")
            const box = findChild(tile, "includeCheckBox")
            tryCompare(box, "checked", false)
            mouseClick(box)
            tryVerify(() => fixture.includedIds().join() === "a,b,c")
            tryCompare(box, "checked", true)
            mouseClick(box)
            tryVerify(() => fixture.includedIds().join() === "a,c")
            tryCompare(box, "checked", false, 5000, "the box follows the state after its own clicks")
        }
    }
}
