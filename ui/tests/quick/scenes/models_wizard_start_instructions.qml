import QtQuick
import QtQuick.Controls
import Brevantis
import BrevantisTesting

// The Ollama set-up wizard's instructions for starting the server.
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
        fakes.setOllama("stopped", 0)
        wizard.open()
        instructions.show(OllamaSetup.instructions("start"))
    }
}
