import QtQuick
import QtQuick.Controls
import Brevantis
import BrevantisTesting

// The model selection dialog for Ollama whose list could not be read.
Page {
    background: Rectangle { color: Theme.background }

    ModelFakes {
        id: fakes
    }

    ModelSelectionDialog {
        id: dialog
    }

    Component.onCompleted: {
        dialog.open()
        fakes.holdModels("ollama", "error")
    }
}
