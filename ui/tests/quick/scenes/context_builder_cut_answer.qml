import QtQuick
import Brevantis
import BrevantisTesting

// A builder turn whose answer was cut at the length limit: the reply says
// so, and the panel still shows the document from before the turn.
Item {
    id: scene

    function find(item, name) {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = find(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    Loader {
        id: loader
        anchors.fill: parent
        active: false
        sourceComponent: ContextBuilderPage {}
    }

    Timer {
        interval: 50
        running: true
        onTriggered: {
            FakeContextBuilder.setDocument("# Recipe App\n\n## Purpose\nAn offline-first recipe collection built with Qt Quick.\n\n"
                + "## Key Requirements\n- Save recipes without a connection\n- Sync changes when back online\n")
            const input = scene.find(loader.item, "chatInput")
            input.text = "Add the sync conflict rules: the newest edit wins, deletions always win."
            input.sendRequested()
            FakeContextBuilder.emitAnswer(0, "Added the conflict rules.\n---\n# Recipe App\n\n## Purpose\nAn offline-")
            FakeContextBuilder.cutAnswer(0)
        }
    }

    Component.onCompleted: {
        FakeContextBuilder.reset()
        loader.active = true
    }
}
