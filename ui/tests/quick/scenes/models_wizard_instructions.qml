import QtQuick
import QtQuick.Controls
import Brevantis
import BrevantisTesting

// The Ollama set-up wizard's instructions for installing a model.
Page {
    background: Rectangle { color: Theme.background }

    ModelFakes {
        id: fakes
    }

    OllamaSetupWizard {
        id: wizard
    }

    InstructionDialog {
        id: instructions
    }

    Component.onCompleted: {
        fakes.setOllama("running", 0)
        wizard.open()
        instructions.show(OllamaSetup.instructions("models"))
    }
}
