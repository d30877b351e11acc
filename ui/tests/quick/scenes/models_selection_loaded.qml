import QtQuick
import QtQuick.Controls
import Brevantis
import BrevantisTesting

// The model selection dialog, its list loaded.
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
        fakes.holdModels("claude", "loaded" === "loaded" ? "list" : "loaded")
        dialog.open()
    }
}
