import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brevantis.Core
import Brevantis.Models

// Picks the model of the selected service: the service's models, the current
// one marked; a choice selects it (without waiting), logs the switch and
// closes the dialog. "Close" changes nothing.
Dialog {
    id: dialog
    objectName: "modelSelectionDialog"

    readonly property string service: ModelSelection.service
    readonly property var look: ModelServices.look(service)
    readonly property bool forOllama: !look.hosted
    readonly property AvailableModelListModel models: ModelSelection.availableModels

    anchors.centerIn: parent
    modal: true
    width: Math.min(500, parent ? parent.width - 2 * Theme.spacingL : 500)
    height: Math.min(implicitHeight, 600, parent ? parent.height - 2 * Theme.spacingL : 600)
    padding: Theme.spacingL
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: DialogSurface {}
    Overlay.modal: Scrim {}

    // Each opening lists what the local server holds then.
    onAboutToShow: ModelSelection.loadAvailableModels()

    header: ColumnLayout {
        spacing: Theme.spacingXs
        RowLayout {
            Layout.topMargin: Theme.spacingL
            Layout.leftMargin: Theme.spacingL
            Layout.rightMargin: Theme.spacingL
            spacing: Theme.spacingS
            Icon { name: dialog.look.markIcon; size: 24; color: dialog.look.markColour }
            Label {
                objectName: "modelDialogTitle"
                Layout.fillWidth: true
                text: "Select " + dialog.look.name + " Model"
                color: Theme.textPrimary
                font.pixelSize: Theme.displaySmall
                font.weight: Theme.displayMediumWeight
            }
        }
        Label {
            Layout.leftMargin: Theme.spacingL
            text: "Choose which model to use for conversations"
            color: Theme.textSecondary
            font.pixelSize: Theme.bodySmall
        }
    }

    // qmllint disable deferred-property-id
    // (the model list is reached by id; the content is made with the dialog)
    contentItem: Item {
        implicitHeight: dialog.models.status === "list" ? list.contentHeight : 160
        ModelListMessage {
            objectName: "modelsLoading"
            visible: dialog.models.status === "loading"
            busy: true
            title: "Loading available models..."
        }
        ModelListMessage {
            objectName: "modelsFailed"
            visible: dialog.models.status === "error"
            icon: "error_outline"
            iconColour: Theme.errorText
            title: "Failed to load models"
            detail: dialog.forOllama ? "Is Ollama running?" : "Please try again later"
        }
        ModelListMessage {
            objectName: "modelsEmpty"
            visible: dialog.models.status === "empty"
            icon: "info_outline"
            title: dialog.forOllama ? "No Ollama models found" : "No models available"
            detail: dialog.forOllama ? "Make sure Ollama is running and\nyou have pulled at least one model"
                                     : "Please check your configuration"
        }
        ListView {
            id: list
            objectName: "modelList"
            anchors.fill: parent
            visible: dialog.models.status === "list"
            clip: true
            spacing: Theme.spacingS
            model: dialog.models
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            delegate: ModelOptionRow {
                required property var model
                objectName: "modelRow_" + model.modelId
                width: ListView.view.width
                name: model.displayName
                detail: model.secondLine
                current: model.modelId === ModelSelection.model
                onClicked: {
                    ModelSelection.chooseModel(model.modelId)
                    dialog.close()
                }
            }
        }
    }

    footer: DialogFooter {
        DialogTextButton {
            objectName: "closeModelsButton"
            text: "Close"
            onClicked: dialog.close()
        }
    }
}
