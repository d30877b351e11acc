import QtQuick
import QtQuick.Controls
import Brevantis
import BrevantisTesting

// The model selection dialog, its list error.
Page {
    background: Rectangle { color: Theme.background }

    ModelFakes {
        id: fakes
    }

    ModelSelectionDialog {
        id: dialog
    }

    Component.onCompleted: {
        fakes.storeKey("claude", "sk-scene")
        ModelSelection.chooseService("claude")
        fakes.holdModels("claude", "error" === "loaded" ? "list" : "error")
        dialog.open()
    }
}
