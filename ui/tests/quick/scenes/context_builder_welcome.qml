import QtQuick
import Brevantis
import BrevantisTesting

// The builder opened for a new document: the welcome message and the
// document panel's empty state.
Item {
    ContextBuilderPage {
        anchors.fill: parent
    }

    Component.onCompleted: FakeContextBuilder.reset()
}
