import QtQuick
import QtQuick.Controls
import Brevantis
import BrevantisTesting

// The model picker in a top bar with its menu of services open, Claude selected.
Page {
    background: Rectangle { color: Theme.background }

    ModelFakes {
        id: fakes
    }

    header: ToolBar {
        background: Rectangle { color: Theme.surface; border.color: Theme.border }
        ModelPicker {
            id: picker
            x: Theme.spacingM
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    Component.onCompleted: {
        fakes.storeKey("claude", "sk-scene")
        ModelSelection.chooseService("claude")
    }
    Timer {
        interval: 100
        running: true
        onTriggered: picker.toggleMenu()
    }
}
