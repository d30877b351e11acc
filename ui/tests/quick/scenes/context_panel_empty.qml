import QtQuick
import QtQuick.Controls
import Brevantis
import BrevantisTesting

// The context panel with no stored source, in anonymous mode: the two modes,
// "Build Context" (the anonymous entry counts as included) and the empty
// state of the sources.
Page {
    background: Rectangle { color: Theme.background }

    ContextStateFixture {
        id: fixture
        Component.onCompleted: {
            storeDocument("context_mode_preference/mode", "{\"value\":\"anonymous\"}")
            start()
        }
    }

    ContextPanel {
        anchors.right: parent.right
        height: parent.height
        open: true
    }
}
