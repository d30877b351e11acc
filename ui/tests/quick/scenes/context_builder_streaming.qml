import QtQuick
import Brevantis
import BrevantisTesting

// The builder mid-answer: the reply so far in the chat, the document as
// streamed so far in the panel, which shows that the document is updating.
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
            const input = scene.find(loader.item, "chatInput")
            input.text = "I'm building a recipe app in Qt Quick. Users save recipes offline and sync them later."
            input.sendRequested()
            FakeContextBuilder.emitAnswer(0, "Great start! A few questions:\n\n1. Which platforms do you target first?\n"
                + "2. How should conflicts between devices be resolved?\n---\n# Recipe App\n\n## Purpose\n"
                + "An offline-first recipe collection built with Qt Quick.\n\n## Key Requirements\n"
                + "- Save recipes without a connection\n- Sync changes when back online\n\n## Technical Details\n"
                + "- Local store: `SQLite`\n- Sync: ")
        }
    }

    // The fakes take their place before the page first uses them.
    Component.onCompleted: {
        FakeContextBuilder.reset()
        loader.active = true
    }
}
