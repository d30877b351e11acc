import QtQuick
import QtQuick.Controls
import Brevantis.ContextPanel
import Brevantis.Core

// One stored source in the context panel: a card whose tap (or its check
// box) includes or excludes the source, its name and token count, an edit
// button while the pointer is over it, and its mixer bar. The weight moves
// the bar smoothly, and only when it changes by more than 0.001.
Item {
    id: tile

    required property string key
    required property string displayName
    required property string icon
    required property int tokenCount
    required property bool included
    required property real weight
    required property bool locked
    required property real lockedRelevance
    required property bool muted
    required property bool soloed
    required property bool overflowed
    required property bool silenced

    // The weight the bar shows, moving towards the last weight.
    property real shownWeight: 0
    property real lastWeight: 0

    signal editRequested(string sourceId, string sourceName)

    objectName: "sourceTile_" + key
    implicitHeight: card.height + 2 * Theme.spacingXs

    Component.onCompleted: {
        lastWeight = weight
        shownWeight = weight
    }
    onWeightChanged: {
        if (!ContextPanelRules.weightMoves(lastWeight, weight))
            return
        weightAnimation.from = lastWeight
        weightAnimation.to = weight
        weightAnimation.restart()
        lastWeight = weight
    }

    NumberAnimation {
        id: weightAnimation
        target: tile
        property: "shownWeight"
        duration: Theme.durationEntrance
        easing.type: Easing.InOutCubic
    }

    Rectangle {
        id: card
        objectName: "sourceCard"
        x: Theme.spacingM
        y: Theme.spacingXs
        width: tile.width - 2 * Theme.spacingM
        height: content.height
        radius: Theme.radiusM
        color: Theme.surfaceVariant

        HoverHandler {
            id: hover
        }
        TapHandler {
            onTapped: ContextSession.toggleSource(tile.key)
        }

        Column {
            id: content
            width: parent.width

            Row {
                id: nameRow
                x: Theme.spacingM
                width: parent.width - 2 * Theme.spacingM
                height: 20 + 2 * Theme.spacingS
                spacing: Theme.spacingS

                CheckBox {
                    objectName: "includeCheckBox"
                    width: 20
                    height: 20
                    padding: 0
                    anchors.verticalCenter: parent.verticalCenter
                    checked: tile.included
                    // The state decides: a click asks for the change and the
                    // box follows the source list.
                    nextCheckState: () => checkState
                    onClicked: ContextSession.toggleSource(tile.key)
                    Accessible.name: tile.displayName
                }
                Item { width: Theme.spacingS; height: 1 }
                Icon {
                    name: tile.icon
                    size: 18
                    color: tile.included ? Theme.accent : Theme.muted
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    objectName: "sourceName"
                    width: parent.width - 20 - 18 - 2 * Theme.spacingS - parent.spacing * 3
                           - (tokens.visible ? tokens.width + parent.spacing : 0)
                           - (editButton.visible ? editButton.width + parent.spacing : 0)
                    text: tile.displayName
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.textPrimary
                    font.family: Theme.textFamily
                    font.pixelSize: Theme.bodyMedium
                    font.weight: tile.included ? Font.DemiBold : Font.Normal
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    id: tokens
                    objectName: "tokenCount"
                    visible: tile.tokenCount >= 0
                    text: tile.tokenCount
                    color: Theme.textSecondary
                    font.family: Theme.textFamily
                    font.pixelSize: Theme.labelSmall
                    anchors.verticalCenter: parent.verticalCenter
                }
            }

            MixerControlsBar {
                x: Theme.spacingM
                width: parent.width - 2 * Theme.spacingM
                bottomPadding: Theme.spacingS
                sourceId: tile.key
                weight: tile.shownWeight
                locked: tile.locked
                lockedRelevance: tile.lockedRelevance
                muted: tile.muted
                soloed: tile.soloed
                overflowed: tile.overflowed
                silenced: tile.silenced
            }
        }

        // Placed by anchors rather than by the row: a row lays out only at
        // the next frame, and until then a button just shown would stand
        // over the check box and take a quick click meant for it.
        ToolButton {
            id: editButton
            objectName: "editButton"
            visible: hover.hovered
            width: 28
            height: 28
            padding: 0
            anchors.right: parent.right
            anchors.rightMargin: Theme.spacingM
            y: nameRow.y + (nameRow.height - height) / 2
            contentItem: Icon { name: "edit"; size: 16; color: Theme.textSecondary }
            ToolTip.visible: hovered
            ToolTip.text: "Edit context"
            Accessible.role: Accessible.Button
            Accessible.name: "Edit " + tile.displayName
            onClicked: tile.editRequested(tile.key, tile.displayName)
        }
    }
}
