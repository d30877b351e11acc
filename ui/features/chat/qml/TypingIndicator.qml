import QtQuick
import Brevantis.Core

// Three accent dots that bob one after another, each 0.15 of the 1200 ms
// cycle behind the previous one.
Item {
    id: indicator
    objectName: "typingIndicator"

    property real phase

    implicitWidth: dots.implicitWidth + 2 * Theme.spacingM
    implicitHeight: 8 + 2 * 12
    Accessible.name: qsTr("Assistant is typing")

    NumberAnimation on phase {
        from: 0
        to: 1
        duration: 1200
        loops: Animation.Infinite
        running: indicator.visible
    }

    Row {
        id: dots
        x: Theme.spacingM
        y: 12
        spacing: Theme.spacingXs

        // Qt 6.4's qmllint does not see the document's ids from a delegate.
        // qmllint disable unqualified
        Repeater {
            model: 3
            delegate: Rectangle {
                required property int index
                // 0 at the ends of this dot's cycle, 0.3 in its middle.
                readonly property real lift: 0.3 * (1 - Math.abs(2 * Math.max(0, Math.min(1, indicator.phase - 0.15 * index)) - 1))
                width: 8
                height: 8
                radius: 4
                color: Theme.accent
                opacity: 0.6 + 0.4 * lift
                transform: Translate { y: -8 * lift }
            }
        }
        // qmllint enable unqualified
    }
}
