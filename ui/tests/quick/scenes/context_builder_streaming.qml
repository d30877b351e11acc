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
        for (const child of item.children) {
            const found = find(child, name)
            if (found)
                return found
        }
        return null
    }

    ContextBuilderPage {
        id: page
        anchors.fill: parent
    }

    Timer {
        interval: 50
        running: true
        onTriggered: {
            const input = scene.find(page, "chatInput")
            input.text = "I'm building a recipe app in Qt Quick. Users save recipes offline and sync them later."
            input.sendRequested()
            FakeContextBuilder.emitAnswer(0, "Great start! A few questions:\n\n1. Which platforms do you target first?\n"
                + "2. How should conflicts between devices be resolved?\n---\n# Recipe App\n\n## Purpose\n"
                + "An offline-first recipe collection built with Qt Quick.\n\n## Key Requirements\n"
                + "- Save recipes without a connection\n- Sync changes when back online\n\n## Technical Details\n"
                + "- Local store: `SQLite`\n- Sync: ")
        }
    }

    Component.onCompleted: FakeContextBuilder.reset()
}
