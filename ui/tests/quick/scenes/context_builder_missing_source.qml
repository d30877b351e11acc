import QtQuick
import Brevantis
import BrevantisTesting

// The builder opened for a source that no longer exists: no message, so
// the chat's empty state, beside the panel's.
Item {
    Loader {
        id: loader
        anchors.fill: parent
        active: false
        sourceComponent: ContextBuilderPage { sourceId: "gone" }
    }

    // The fakes take their place before the page first uses them.
    Component.onCompleted: {
        FakeContextBuilder.reset()
        loader.active = true
    }
}
