import QtQuick
import QtTest
import Brevantis
import BrevantisTesting

// What the mixer bars show over the real holders: the M and S buttons stay
// put whatever the value beside them, and a solo greys the bars of the
// sources it leaves out.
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
            open: true
        }
    }

    TestCase {
        name: "MixerMarks"
        when: windowShown

        // A panel over sources a, b and c, all included, with the given
        // mutes, solos and locks.
        function showPanel(muted, soloed, locks) {
            for (const id of ["a", "b", "c"])
                fixture.storeSource(id, "Source " + id, 100)
            fixture.storeDocument("context_source_selections/selections", JSON.stringify({
                selections: {a: true, b: true, c: true}, lockedRelevance: locks,
                mutedSources: muted, soloedSources: soloed}))
            fixture.start()
            tryVerify(() => fixture.settled(3))
            const panel = createTemporaryObject(panelComponent, root)
            tryCompare(panel, "revealed", 1)
            tryVerify(() => findChild(panel, "sourceTile_c") !== null)
            return panel
        }

        function buttonPlaces(tile) {
            return ["muteButton", "soloButton"].map(name => {
                const button = findChild(tile, name)
                return button.mapToItem(tile, 0, 0).x
            })
        }

        function test_buttonsStayPut_data() {
            return [
                {tag: "5%", weight: 0.05, locks: {}, shown: "5%"},
                {tag: "42%", weight: 0.42, locks: {}, shown: "42%"},
                {tag: "100%", weight: 1, locks: {}, shown: "100%"},
                {tag: "locked 100% in bold", weight: 0, locks: {a: 1}, shown: "100%"},
            ]
        }

        function test_buttonsStayPut(data) {
            const panel = showPanel([], [], data.locks)
            const tile = findChild(panel, "sourceTile_c")
            const unweighted = buttonPlaces(tile)
            compare(findChild(tile, "percentText").text, "0%")

            fixture.setWeights({a: data.weight, c: data.weight})
            const other = findChild(panel, "sourceTile_a")
            tryCompare(findChild(other, "percentText"), "text", data.shown)
            compare(buttonPlaces(other), unweighted)
        }

        function test_soloGreysTheOthers_data() {
            return [
                {tag: "b soloed", muted: [], soloed: ["b"], grey: ["a", "c"]},
                {tag: "b and c soloed", muted: [], soloed: ["b", "c"], grey: ["a"]},
                {tag: "nothing soloed", muted: [], soloed: [], grey: []},
                {tag: "b muted", muted: ["b"], soloed: [], grey: ["b"]},
            ]
        }

        function test_soloGreysTheOthers(data) {
            const panel = showPanel(data.muted, data.soloed, {})
            fixture.setWeights({a: 0.8, b: 0.8, c: 0.8})
            for (const id of ["a", "b", "c"]) {
                const tile = findChild(panel, "sourceTile_" + id)
                tryCompare(tile, "shownWeight", 0.8)
                const grey = data.grey.includes(id)
                verify(Qt.colorEqual(findChild(tile, "barFill").color, Theme.mixerMuted) === grey,
                       id + (grey ? " shows that it is left out" : " shows its weight"))
                verify(Qt.colorEqual(findChild(tile, "percentText").color, Theme.mixerMutedText) === grey)
            }
        }
    }
}
