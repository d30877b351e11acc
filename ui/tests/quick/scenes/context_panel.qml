import QtQuick
import QtQuick.Controls
import Brevantis
import BrevantisTesting

// The context panel at the right of the window: a preset active with one
// source added since (so "Update" shows), sources with the weights of an
// assembly, one muted, one soloed, two locked of which one did not fit, and
// more sources than the panel's height.
Page {
    background: Rectangle { color: Theme.background }

    ContextStateFixture {
        id: fixture
        Component.onCompleted: {
            const names = ["Architecture overview", "Coding style guide", "API reference for the billing service",
                           "Glossary", "Release checklist", "Customer interview notes", "Onboarding",
                           "Incident report March", "Database schema"]
            for (let i = 0; i < names.length; ++i)
                storeSource("s" + i, names[i], [1840, 320, 15230, 85, 410, 2760, 999999, 640, 1210][i],
                            i === 2 ? "file" : "snippet")
            storePreset("p1", "Backend work", ["s0", "s2"])
            storePreset("p2", "Writing", ["s1"])
            storeDocument("context_source_selections/selections", JSON.stringify({
                selections: {s0: true, s1: true, s2: true, s3: false, s4: true, s5: false, s6: false, s7: true, s8: false},
                lockedRelevance: {s2: 0.9, s4: 0.35}, mutedSources: ["s3"], soloedSources: ["s1"]}))
            start()
        }
    }

    Timer {
        interval: 20
        repeat: true
        running: true
        onTriggered: {
            if (!fixture.settled(9))
                return
            running = false
            ContextSession.toggleSource("preset-p1")
            fixture.setWeights({s0: 0.82, s1: 0.47, s2: 0.9, s3: 0.61, s4: 0.35, s5: 0.12, s6: 0.05, s7: 0.28})
            fixture.setOverflowed(["s2"])
            adjust.start()
        }
    }

    // After the preset applied: one source more than the preset holds.
    Timer {
        id: adjust
        interval: 50
        onTriggered: ContextSession.toggleSource("s4")
    }

    ContextPanel {
        anchors.right: parent.right
        height: parent.height
        open: true
    }
}
