import QtQuick
import QtQuick.Controls
import Brevantis.ContextPanel
import Brevantis.Core

// A mode or a saved preset in the presets section: a card whose tap (or its
// radio button) applies it. At most one entry is selected; the radio button
// shows that and never checks itself. A selected preset can be deleted.
Item {
    id: tile

    required property string key
    required property string displayName
    required property string icon
    required property bool selected
    required property bool isPreset

    objectName: "presetTile_" + key
    implicitHeight: card.height + 2 * Theme.spacingXs

    function askToDelete() {
        Dialogs.ask({title: "Delete Preset", text: "Are you sure you want to delete \"" + displayName + "\"?",
                     confirmText: "Delete", destructive: true},
                    answer => { if (answer === true) ContextSession.presets.deletePreset(key) })
    }

    Rectangle {
        id: card
        x: Theme.spacingM
        y: Theme.spacingXs
        width: tile.width - 2 * Theme.spacingM
        height: 20 + 2 * Theme.spacingS + 8
        radius: Theme.radiusM
        color: Theme.surfaceVariant

        TapHandler {
            onTapped: ContextSession.toggleSource(tile.key)
        }

        Row {
            x: Theme.spacingM
            width: parent.width - 2 * Theme.spacingM
            height: parent.height
            spacing: Theme.spacingS

            RadioButton {
                objectName: "presetRadio"
                width: 20
                height: 20
                padding: 0
                anchors.verticalCenter: parent.verticalCenter
                checked: tile.selected
                checkable: false
                autoExclusive: false
                onClicked: ContextSession.toggleSource(tile.key)
                Accessible.name: tile.displayName
            }
            Item { width: Theme.spacingS; height: 1 }
            Icon {
                name: tile.icon
                size: 18
                color: tile.selected ? Theme.accent : Theme.muted
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                width: parent.width - 20 - 18 - Theme.spacingS - parent.spacing * 3
                       - (deleteButton.visible ? deleteButton.width + parent.spacing : 0)
                text: tile.displayName
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.textPrimary
                font.family: Theme.textFamily
                font.pixelSize: Theme.bodyMedium
                font.weight: tile.selected ? Font.DemiBold : Font.Normal
                anchors.verticalCenter: parent.verticalCenter
            }
            ToolButton {
                id: deleteButton
                objectName: "deletePresetButton"
                visible: tile.isPreset && tile.selected
                width: 28
                height: 28
                padding: 0
                anchors.verticalCenter: parent.verticalCenter
                contentItem: Icon { name: "delete"; size: 16; color: Theme.textSecondary }
                ToolTip.visible: hovered
                ToolTip.text: "Delete preset"
                Accessible.name: "Delete preset"
                onClicked: tile.askToDelete()
            }
        }
    }
}
