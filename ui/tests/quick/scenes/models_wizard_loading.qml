import QtQuick
import QtQuick.Controls
import Brevantis
import BrevantisTesting

// The Ollama set-up wizard: loading.
Page {
    background: Rectangle { color: Theme.background }

    ModelFakes {
        id: fakes
    }

    OllamaSetupWizard {
        id: wizard
    }

    Component.onCompleted: {
        fakes.holdOllamaStatus("loading")
        wizard.open()
    }
}
