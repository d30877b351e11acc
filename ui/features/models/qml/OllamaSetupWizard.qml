import QtQuick
import QtQuick.Controls
import Brevantis.Core
import Brevantis.Models

// Guides the user to a working local Ollama server: the status while it is
// determined, the error, the ready panel, or the set-up card with the one
// missing step. It has no close button: Escape or a press outside closes it.
Dialog {
    id: wizard
    objectName: "ollamaSetupWizard"

    readonly property var view: OllamaSetup.view

    anchors.centerIn: parent
    modal: true
    width: Math.min(500, parent ? parent.width - 2 * Theme.spacingL : 500)
    padding: Theme.spacingL
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: DialogSurface {}
    Overlay.modal: Scrim {}

    // qmllint disable deferred-property-id
    // (the panels are reached by id; the content is made with the dialog)
    contentItem: Item {
        implicitHeight: wizard.view.panel === "setup" ? card.implicitHeight : panel.implicitHeight

        OllamaStatusPanel {
            id: panel
            objectName: "ollamaStatusPanel"
            width: parent.width
            visible: wizard.view.panel !== "setup"
            view: wizard.view
        }
        OllamaSetupCard {
            id: card
            objectName: "ollamaSetupCard"
            width: parent.width
            visible: wizard.view.panel === "setup"
            view: wizard.view
            onActionTriggered: action => {
                // Without a browser to open, the address is shown to copy.
                if (action !== "download" || !ExternalLinks.open(ExternalLinks.ollamaDownloadPage()))
                    instructions.show(OllamaSetup.instructions(action))
            }
            onCheckAgain: OllamaSetup.checkAgain()
        }
    }

    InstructionDialog {
        id: instructions
    }
}
