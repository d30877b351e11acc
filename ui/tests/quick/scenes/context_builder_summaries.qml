import QtQuick
import QtQuick.Controls
import Brevantis
import BrevantisTesting

// The builder editing a saved source after its summaries were written, with
// the brief summary's tab chosen.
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
        sourceComponent: ContextBuilderPage {
            sourceId: "recipes"
            sourceName: "Recipe App"
        }
    }

    Timer {
        interval: 100
        running: true
        onTriggered: {
            scene.find(loader.item, "summarizeButton").clicked()
            FakeContextBuilder.finishSummaries(
                "## Recipe App\n- Offline-first recipe collection\n- Sync when online\n- SQLite local store",
                "A Qt Quick recipe application that keeps recipes offline in SQLite and synchronises them "
                + "between devices when a connection returns; conflicts are resolved per field.",
                "Recipe App: offline-first Qt Quick recipes with later sync")
            scene.find(loader.item, "documentTabs").currentIndex = 2
        }
    }

    Component.onCompleted: {
        FakeContextBuilder.reset()
        FakeContextBuilder.addSource("recipes", "Recipe App", "# Recipe App\n\n## Purpose\nAn offline-first recipe "
            + "collection built with Qt Quick.\n\n## Key Requirements\n- Save recipes without a connection\n"
            + "- Sync changes when back online\n\n> Conflicts are resolved per field, newest wins.\n\n"
            + "```sql\nCREATE TABLE recipe (id TEXT PRIMARY KEY, title TEXT);\n```")
        loader.active = true
    }
}
