import QtQuick
import QtQuick.Controls
import Brevantis
import BrevantisTesting

// Both top bars as narrow as the smallest window makes them (both side
// panels open), with a long model name and the service menu open.
Page {
    background: Rectangle { color: Theme.background }

    ModelFakes {
        id: fakes
    }

    Column {
        x: Theme.spacingL
        y: Theme.spacingL
        // Room for the open menu between the bars.
        spacing: 280

        ChatTopBar {
            id: chatBar
            width: 360
            sidebarOpen: true
        }
        ContextBuilderTopBar {
            width: 500
            title: "Edit Context"
            canDelete: true
        }
    }

    Component.onCompleted: ModelSelection.chooseModel("mistral-nemo-instruct-2407")
    Timer {
        interval: 100
        running: true
        onTriggered: {
            for (let i = 0; i < chatBar.children.length; ++i) {
                if (chatBar.children[i].objectName === "modelPicker")
                    chatBar.children[i].toggleMenu()
            }
        }
    }
}
