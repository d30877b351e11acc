import QtQuick
import QtQuick.Controls
import Brevantis
import BrevantisTesting

// The Ollama set-up wizard: error.
Page {
    background: Rectangle { color: Theme.background }

    ModelFakes {
        id: fakes
    }

    OllamaSetupWizard {
        id: wizard
    }

    Component.onCompleted: {
        fakes.holdOllamaStatus("error", "Exception: the status could not be read")
        wizard.open()
    }
}
