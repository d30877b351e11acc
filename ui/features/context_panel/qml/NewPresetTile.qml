import QtQuick
import QtQuick.Controls
import Brevantis.ContextPanel
import Brevantis.Core

// The end of the presets section: "New Preset" opens a name field whose
// Enter saves the included sources as a preset; while the included sources
// differ from the active preset's, "Update" gives them to that preset.
Item {
    id: tile

    property bool editing: false

    objectName: "newPresetTile"
    implicitHeight: (editing ? fieldCard.height : buttons.height) + 2 * Theme.spacingXs

    function startEditing() {
        editing = true
        ContextSession.presets.startNewPreset()
        nameField.forceActiveFocus()
    }

    Connections {
        target: ContextSession.presets
        function onNameMissing() { nameField.forceActiveFocus() }
        function onSaveRefused(text, durationMs) { SnackBars.show(text, SnackBars.Error, durationMs) }
        function onPresetSaved(text) {
            nameField.clear()
            tile.editing = false
            SnackBars.show(text, SnackBars.Success, 2000)
        }
        function onPresetUpdated(text) { SnackBars.show(text, SnackBars.Success, 2000) }
    }

    Rectangle {
        id: fieldCard
        visible: tile.editing
        x: Theme.spacingM
        y: Theme.spacingXs
        width: tile.width - 2 * Theme.spacingM
        height: nameField.implicitHeight + Theme.spacingS
        radius: Theme.radiusM
        color: Theme.surface
        border.width: 1
        border.color: Theme.accent

        TextField {
            id: nameField
            objectName: "presetNameField"
            x: Theme.spacingS
            width: parent.width - 2 * Theme.spacingS
            anchors.verticalCenter: parent.verticalCenter
            placeholderText: "New preset name..."
            enabled: !ContextSession.presets.saving
            color: Theme.textPrimary
            background: null
            onAccepted: ContextSession.presets.save(text)
        }
    }

    Item {
        id: buttons
        visible: !tile.editing
        x: Theme.spacingM
        y: Theme.spacingXs
        width: tile.width - 2 * Theme.spacingM
        height: 40

        PanelButton {
            objectName: "updatePresetButton"
            visible: ContextSession.presets.selectionModified
            width: parent.width
            filled: true
            iconName: "save"
            text: "Update \"" + ContextSession.presets.activePresetName + "\""
            onClicked: ContextSession.presets.updateActivePreset()
        }
        PanelButton {
            objectName: "newPresetButton"
            visible: !ContextSession.presets.selectionModified
            width: parent.width
            iconName: "add"
            text: "New Preset"
            onClicked: tile.startEditing()
        }
    }
}
