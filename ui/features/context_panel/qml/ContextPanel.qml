import QtQuick
import QtQuick.Controls
import Brevantis.ContextPanel
import Brevantis.Core

// The column at the right of the home page in which the user chooses what
// context the next message carries: the token summary, the way to the
// context builder, the modes and presets, and every source with its mixer
// bar. It slides open and closed over 250 ms, keeping its right edge in
// place; a toggle during the slide reverses from where it is.
Item {
    id: panel

    property bool open: true
    // The context builder is asked for: on a source (the edit button), or
    // without one (empty id and name; "Build Context").
    signal openContextBuilder(string sourceId, string sourceName)

    readonly property int fullWidth: 400
    // The panel's clock, 0 (closed) to 1 (open), moving linearly.
    property real clock: 0
    property bool openingCurve: true
    readonly property real revealed: ContextPanelRules.revealedFraction(clock, openingCurve)

    objectName: "contextPanel"
    implicitWidth: fullWidth * revealed

    function slide() {
        // The curve follows the direction of a run that starts from rest.
        if (clock === 0 || clock === 1)
            openingCurve = open
        clockAnimation.stop()
        clockAnimation.to = open ? 1 : 0
        clockAnimation.duration = 250 * Math.abs(clockAnimation.to - clock)
        clockAnimation.start()
    }

    onOpenChanged: slide()
    Component.onCompleted: if (open) slide()

    NumberAnimation {
        id: clockAnimation
        target: panel
        property: "clock"
    }

    Rectangle {
        width: Theme.spacingS
        height: parent.height
        x: -width
        visible: panel.revealed > 0
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: Theme.shadow }
        }
    }

    Item {
        anchors.fill: parent
        clip: true

        Rectangle {
            id: body
            anchors.right: parent.right
            width: panel.fullWidth
            height: parent.height
            color: Theme.surface

            Rectangle {
                width: 1
                height: parent.height
                color: Theme.border
            }

            Row {
                id: header
                x: Theme.spacingM
                height: 56
                spacing: Theme.spacingS

                Icon {
                    name: "layers"
                    size: 22
                    color: Theme.accent
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    text: "Context Sources"
                    color: Theme.textPrimary
                    font.family: Theme.displayFamily
                    font.pixelSize: Theme.displaySmall
                    font.weight: Theme.displayMediumWeight
                    anchors.verticalCenter: parent.verticalCenter
                }
            }

            // The summary, the presets and the sources scroll as one column:
            // when the part above the sources grows ("Build Context" appears,
            // a preset is saved), what is below moves down and the top stays
            // where the user left it.
            Flickable {
                id: sourceList
                objectName: "sourceList"
                x: Theme.spacingM
                y: header.height
                width: parent.width - 2 * Theme.spacingM
                height: parent.height - header.height
                contentHeight: column.height
                clip: true
                boundsBehavior: Flickable.StopAtBounds

                Column {
                    id: column
                    width: sourceList.width
                    topPadding: Theme.spacingM
                    bottomPadding: Theme.spacingM

                    ContextPanelHeader {
                        width: column.width
                        onBuildContextRequested: panel.openContextBuilder("", "")
                    }
                    Repeater {
                        model: ContextSession.sources
                        // Qt 6.4's qmllint does not see the document's ids
                        // from a delegate; the bindings below are sound.
                        // qmllint disable unqualified
                        delegate: ContextListTile {
                            width: column.width
                            onEditRequested: (sourceId, sourceName) => panel.openContextBuilder(sourceId, sourceName)
                        }
                        // qmllint enable unqualified
                    }
                }
                ScrollBar.vertical: ScrollBar {}
            }
        }
    }
}
