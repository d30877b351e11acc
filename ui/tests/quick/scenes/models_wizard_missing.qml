import QtQuick
import QtQuick.Controls
import Brevantis
import BrevantisTesting

// The Ollama set-up wizard: missing.
Page {
    background: Rectangle { color: Theme.background }

    ModelFakes {
        id: fakes
    }

    OllamaSetupWizard {
        id: wizard
    }

    Component.onCompleted: {
        fakes.setOllama("missing", 0)
        wizard.open()
    }
}
