import QtQuick
import Brevantis.ContextPanel
import Brevantis.Core

// The mixer bar of one source: the relevance shown (a drag in progress, else
// the locked relevance, else the weight of the last assembly), the M and S
// buttons, and a bar that locks the shown weight on a single tap, unlocks on
// a double tap and sets the lock by a horizontal drag. The gestures keep
// their grab inside a scrolling list; a muted source ignores them. A muted
// source, and one silenced by another's solo, shows its bar grey.
Column {
    id: mixer

    required property string sourceId
    // The weight to show when no drag or lock applies.
    required property real weight
    required property bool locked
    required property real lockedRelevance
    required property bool muted
    required property bool soloed
    required property bool overflowed
    required property bool silenced

    property bool dragging: false
    property real dragValue: 0
    // After a drag, its value stays shown until the stored lock arrives.
    property bool settling: false
    property real lastDragX: 0

    readonly property real shownValue: dragging || settling ? dragValue : locked ? lockedRelevance : weight

    function barColor() {
        if (muted || silenced)
            return Theme.mixerMuted
        if (overflowed)
            return Theme.mixerOverflow
        if (locked || shownValue >= 0.6)
            return Theme.mixerStrong
        return shownValue < 0.3 ? Theme.mixerFaint : Theme.mixerMedium
    }

    function textColor() {
        if (muted || silenced)
            return Theme.mixerMutedText
        if (overflowed)
            return Theme.mixerOverflow
        return locked ? Theme.mixerLockedText : Theme.textSecondary
    }

    spacing: 2
    onLockedChanged: settling = false
    onLockedRelevanceChanged: settling = false

    Row {
        width: mixer.width
        spacing: 0

        Text {

            font.family: Theme.textFamily
            id: relevanceLabel
            text: "Relevance"
            color: Theme.textSecondary
            font.pixelSize: Theme.labelSmall
            anchors.verticalCenter: parent.verticalCenter
        }
        Icon {
            id: lockIcon
            objectName: "lockIcon"
            visible: mixer.locked
            name: "lock"
            size: Theme.labelSmall
            leftPadding: Theme.spacingXs
            color: mixer.overflowed ? Theme.mixerOverflow : Theme.mixerStrong
            anchors.verticalCenter: parent.verticalCenter
        }
        Item {
            width: mixer.width - relevanceLabel.width - (lockIcon.visible ? lockIcon.width : 0) - muteButton.width
                   - soloButton.width - percent.width - 4 - 8
            height: 1
        }
        MixerButton {
            id: muteButton
            objectName: "muteButton"
            label: "M"
            active: mixer.muted
            activeColor: Theme.mixerMuted
            activeTooltip: "Unmute"
            inactiveTooltip: "Mute (exclude from context)"
            anchors.verticalCenter: parent.verticalCenter
            onClicked: ContextSession.toggleMute(mixer.sourceId)
        }
        Item { width: 4; height: 1 }
        MixerButton {
            id: soloButton
            objectName: "soloButton"
            label: "S"
            active: mixer.soloed
            activeColor: Theme.mixerOverflow
            activeTooltip: "Unsolo"
            inactiveTooltip: "Solo (include only this source)"
            anchors.verticalCenter: parent.verticalCenter
            onClicked: ContextSession.toggleSolo(mixer.sourceId)
        }
        Item { width: 8; height: 1 }
        // As wide as the widest value, so that the buttons before it stay
        // put while the value changes.
        TextMetrics {
            id: widestPercent
            text: "100%"
            font.family: percent.font.family
            font.pixelSize: percent.font.pixelSize
            font.weight: Font.Bold
        }
        Text {
            id: percent
            objectName: "percentText"
            width: Math.ceil(widestPercent.advanceWidth)
            horizontalAlignment: Text.AlignRight
            text: ContextPanelRules.percentText(mixer.shownValue)
            color: mixer.textColor()
            font.family: Theme.textFamily
            font.pixelSize: Theme.labelSmall
            font.weight: mixer.locked ? Font.Bold : Font.DemiBold
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    // The bar, with room around it for a finger.
    Item {
        id: gestureArea
        objectName: "mixerBar"
        width: mixer.width
        height: 14

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            height: 6
            radius: 2
            color: Theme.mixerTrack

            Rectangle {
                objectName: "barFill"
                width: parent.width * Math.max(0, Math.min(1, mixer.shownValue))
                height: parent.height
                radius: 2
                color: mixer.barColor()
            }
        }

        HoverHandler {
            cursorShape: mixer.muted ? Qt.ForbiddenCursor : Qt.PointingHandCursor
        }

        // Takes the point on press, so that the card under the bar never
        // sees the tap; a vertical move still lets the list scroll.
        TapHandler {
            gesturePolicy: TapHandler.ReleaseWithinBounds
            onTapped: taps.tap()
        }

        DeferredTap {
            id: taps
            onSingleTapped: ContextSession.tapBar(mixer.sourceId, mixer.weight)
            onDoubleTapped: ContextSession.doubleTapBar(mixer.sourceId)
        }

        // Once dragging, the bar keeps the point: nothing may take it over.
        DragHandler {
            target: null
            yAxis.enabled: false
            grabPermissions: PointerHandler.CanTakeOverFromAnything
            onActiveChanged: active ? mixer.startDrag() : mixer.endDrag()
            onTranslationChanged: mixer.moveDrag(translation.x)
        }
    }

    function startDrag() {
        const start = ContextSession.dragStartValue(sourceId, weight)
        if (start < 0)
            return
        settling = false
        lastDragX = 0
        dragValue = start
        dragging = true
    }

    function moveDrag(x) {
        if (!dragging)
            return
        dragValue = ContextPanelRules.draggedValue(dragValue, x - lastDragX, width)
        lastDragX = x
    }

    function endDrag() {
        if (!dragging)
            return
        ContextSession.endDrag(sourceId, dragValue)
        settling = true
        dragging = false
    }
}
