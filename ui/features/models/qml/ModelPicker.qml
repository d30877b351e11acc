import QtQuick
import QtQuick.Controls
import Brevantis.Core
import Brevantis.Models

// The top bar's model picker: the service button opens the menu of model
// services, the chip opens the model dialog. Choosing a service goes through
// its readiness: a local server that is not ready opens the set-up wizard, a
// hosted service without a key asks for one and then selects it again.
//
// The picker takes the width it is given: below its natural width the
// service button keeps only its icon and arrow, and the chip cuts the model
// name with an ellipsis.
Item {
    id: picker
    objectName: "modelPicker"

    readonly property var selection: ModelSelection
    readonly property var look: ModelServices.look(selection.service)
    // The hosted service the key dialog is asking for.
    property string keyService
    readonly property real spacing: Theme.spacingS
    // The narrowest width at which the icon, both chevrons and a few
    // letters of the model name still read; layouts should not go below it.
    readonly property real minimumWidth: trigger.compactWidth + spacing + chip.minimumWidth
    // The service's name goes first when the chip would be cut below a
    // readable width beside it.
    readonly property bool compact: width < trigger.fullWidth + spacing + Math.min(chip.implicitWidth, chip.readableWidth)

    // Whole pixels: a layout that gives the natural width rounds it down.
    implicitWidth: Math.ceil(trigger.fullWidth + spacing + chip.implicitWidth)
    implicitHeight: Math.max(trigger.implicitHeight, chip.implicitHeight)

    function toggleMenu() {
        menu.opened ? menu.close() : menu.open()
    }

    ServiceTrigger {
        id: trigger
        objectName: "serviceTrigger"
        look: picker.look
        showsName: !picker.compact
        menuOpen: menu.visible
        anchors.verticalCenter: parent.verticalCenter
        onClicked: picker.toggleMenu()

        ServiceMenu {
            id: menu
            objectName: "serviceMenu"
            y: trigger.height + Theme.spacingXs
            currentService: picker.selection.service
            onChosen: service => ModelSelection.chooseService(service, picker)
        }
    }
    ModelChip {
        id: chip
        objectName: "modelChip"
        x: trigger.width + picker.spacing
        width: Math.max(0, Math.min(implicitWidth, picker.width - x))
        anchors.verticalCenter: parent.verticalCenter
        shortName: picker.selection.shortModelName
        onClicked: modelDialog.open()
    }
    Connections {
        target: picker.selection
        // Only the picker the choice was made in answers it.
        function onOllamaSetupNeeded(asker) {
            if (asker === picker)
                wizard.open()
        }
        function onApiKeyNeeded(asker, service, message) {
            if (asker !== picker)
                return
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
        onKeyEntered: apiKey => ModelSelection.storeKeyAndChoose(picker.keyService, apiKey)
    }
}
