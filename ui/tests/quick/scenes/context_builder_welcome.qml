import QtQuick
import Brevantis
import BrevantisTesting

// The builder opened for a new document: the welcome message and the
// document panel's empty state.
Item {
    Loader {
        id: loader
        anchors.fill: parent
        active: false
        sourceComponent: ContextBuilderPage {}
    }

    // The fakes take their place before the page first uses them.
    Component.onCompleted: {
        FakeContextBuilder.reset()
        loader.active = true
    }
}
