import QtQuick
import QtQuick.Controls
import Brevantis
import BrevantisTesting

// The Ollama set-up wizard's instructions for downloading it when no browser opens.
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
        fakes.setOllama("missing", 0)
        wizard.open()
        instructions.show(OllamaSetup.instructions("download"))
    }
}
