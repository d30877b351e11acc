import QtQuick
import QtQuick.Controls
import Brevantis
import BrevantisTesting

// The Ollama set-up wizard: stopped.
Page {
    background: Rectangle { color: Theme.background }

    ModelFakes {
        id: fakes
    }

    OllamaSetupWizard {
        id: wizard
    }

    Component.onCompleted: {
        fakes.setOllama("stopped", 0)
        wizard.open()
    }
}
