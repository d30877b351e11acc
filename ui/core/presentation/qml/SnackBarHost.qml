import QtQuick
import Brevantis.Core

// The window's snack bar: shows the head of SnackBars' queue, floating at the
// bottom centre (above the page's input card), for its duration, then asks
// for the next one.
Item {
    id: host

    readonly property var snack: SnackBars.current
    readonly property bool showing: snack.text !== undefined

    anchors.fill: parent
    z: 1000

    Timer {
        id: lifetime
        interval: host.showing ? host.snack.durationMs : 0
        running: host.showing
        onTriggered: SnackBars.finished()
    }
    onSnackChanged: if (showing) lifetime.restart()

    Rectangle {
        id: bar
        objectName: "snackBar"
        visible: host.showing
        Accessible.role: Accessible.AlertMessage
        Accessible.name: host.showing ? host.snack.text : ""
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.spacingL + SnackBars.bottomClearance
        width: Math.min(row.implicitWidth + 2 * Theme.spacingM, host.width - 2 * Theme.spacingL)
        height: row.implicitHeight + 2 * Theme.spacingS + 4
        radius: Theme.radiusM
        color: host.snack.kind === SnackBars.Success ? Theme.successFill
             : host.snack.kind === SnackBars.Error ? Theme.error : Theme.filledButton

        Row {
            id: row
            anchors.centerIn: parent
            spacing: Theme.spacingS
            // A text with a mark of its own shows without the icon, which
            // would say the same twice.
            Icon {
                objectName: "snackIcon"
                visible: !host.snack.marked
                name: host.snack.kind === SnackBars.Success ? "check_circle"
                    : host.snack.kind === SnackBars.Error ? "error_outline" : "info_outline"
                color: Theme.textOnFilledButton
            }
            Text {
                objectName: "snackText"
                text: host.showing ? host.snack.text : ""
                color: Theme.textOnFilledButton
                font.family: Theme.textFamily
                font.pixelSize: Theme.bodyMedium
                width: Math.min(implicitWidth, host.width - 2 * Theme.spacingL - 3 * Theme.spacingM - 18)
                wrapMode: Text.Wrap
            }
        }

        MouseArea {
            anchors.fill: parent
            onClicked: SnackBars.finished()
        }
    }
}
