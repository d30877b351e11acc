import QtQuick
import QtQuick.Controls
import Brevantis
import BrevantisTesting

// The mixer states near the top of the panel, in global mode without
// presets: weights from an assembly, a soloed, a muted, a locked and a
// locked source that did not fit.
Page {
    background: Rectangle { color: Theme.background }

    ContextStateFixture {
        id: fixture
        Component.onCompleted: {
            const names = ["Architecture overview", "Coding style guide", "Glossary", "Release checklist",
                           "API reference for the billing service"]
            for (let i = 0; i < names.length; ++i)
                storeSource("s" + i, names[i], [1840, 320, 85, 410, 15230][i])
            storeDocument("context_mode_preference/mode", "{\"value\":\"global\"}")
            storeDocument("context_source_selections/selections", JSON.stringify({
                selections: {s0: true, s1: true, s2: true, s3: true, s4: true},
                lockedRelevance: {s3: 0.35, s4: 0.9}, mutedSources: ["s2"], soloedSources: ["s1"]}))
            start()
        }
    }

    Timer {
        interval: 20
        repeat: true
        running: true
        onTriggered: {
            if (!fixture.settled(5))
                return
            running = false
            fixture.setWeights({s0: 0.82, s1: 0.47, s2: 0.61, s3: 0.18, s4: 0.9})
            fixture.setOverflowed(["s4"])
        }
    }

    ContextPanel {
        anchors.right: parent.right
        height: parent.height
        open: true
    }
}
