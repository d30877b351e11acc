import QtQuick
import QtQuick.Controls
import Brevantis
import BrevantisTesting

// The Ollama set-up wizard: no models.
Page {
    background: Rectangle { color: Theme.background }

    ModelFakes {
        id: fakes
    }

    OllamaSetupWizard {
        id: wizard
    }

    Component.onCompleted: {
        fakes.setOllama("running", 0)
        wizard.open()
    }
}
