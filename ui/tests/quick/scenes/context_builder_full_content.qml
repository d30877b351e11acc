import QtQuick
import QtQuick.Controls
import Brevantis
import BrevantisTesting

// The builder editing a saved source, its document on the Full Content tab:
// headings, a list, a block quote with its bar and a code block.
Item {
    Loader {
        id: loader
        anchors.fill: parent
        active: false
        sourceComponent: ContextBuilderPage {
            sourceId: "recipes"
            sourceName: "Recipe App"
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
