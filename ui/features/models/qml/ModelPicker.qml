import QtQuick
import QtQuick.Controls
import Brevantis

// The top bar's model picker: the service button opens the menu of model
// services, the chip opens the model dialog. Choosing a service goes through
// its readiness: a local server that is not ready opens the set-up wizard, a
// hosted service without a key asks for one and then selects it again.
Row {
    id: picker
    objectName: "modelPicker"

    readonly property var selection: ModelSelectionFace.state
    readonly property var look: ModelServiceLooks.picker[selection.service] || ModelServiceLooks.picker.ollama
    // The hosted service the key dialog is asking for.
    property string keyService

    spacing: Theme.spacingS

    function toggleMenu() {
        menu.opened ? menu.close() : menu.open()
    }

    ProviderTrigger {
        id: trigger
        objectName: "providerTrigger"
        look: picker.look
        menuOpen: menu.visible
        onClicked: picker.toggleMenu()

        ProviderMenu {
            id: menu
            objectName: "providerMenu"
            y: trigger.height + Theme.spacingXs
            currentService: picker.selection.service
            onChosen: service => ModelSelectionFace.chooseService(service)
        }
    }
    ModelChip {
        objectName: "modelChip"
        shortName: picker.selection.shortModelName
        onClicked: modelDialog.open()
    }

    Connections {
        target: ModelSelectionFace
        function onOllamaSetupNeeded() { wizard.open() }
        function onApiKeyNeeded(service, message) {
            picker.keyService = service
            keyDialog.ask(message)
        }
    }

    ModelSelectionDialog {
        id: modelDialog
        parent: Overlay.overlay
    }
    OllamaSetupWizard {
        id: wizard
        parent: Overlay.overlay
    }
    ApiKeyDialog {
        id: keyDialog
        parent: Overlay.overlay
        onKeyEntered: apiKey => ModelSelectionFace.storeKeyAndChoose(picker.keyService, apiKey)
    }
}
