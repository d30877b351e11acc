import QtQuick
import QtQuick.Controls
import Brevantis.Core

// Steps to follow outside the application, one line each as written;
// command lines in a monospace font, selectable to copy. "Got it" closes it; it changes nothing.
Dialog {
    id: dialog
    objectName: "instructionDialog"

    property var lines: []

    function show(instructions) {
        title = instructions.title
        lines = instructions.lines
        open()
    }

    anchors.centerIn: Overlay.overlay
    parent: Overlay.overlay
    modal: true
    width: Math.min(460, parent ? parent.width - 2 * Theme.spacingL : 460)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: DialogSurface {}
    Overlay.modal: Scrim {}

    padding: Theme.spacingL

    header: Label {
        objectName: "instructionTitle"
        text: dialog.title
        topPadding: Theme.spacingL
        leftPadding: Theme.spacingL
        rightPadding: Theme.spacingL
        color: Theme.textPrimary
        font.pixelSize: Theme.displaySmall
        font.weight: Theme.displayMediumWeight
    }

    contentItem: Column {
        spacing: Theme.spacingXs
        Repeater {
            model: dialog.lines
            TextEdit {
                required property var modelData
                objectName: modelData.command ? "commandLine" : "instructionLine"
                width: parent.width
                text: modelData.text
                wrapMode: Text.Wrap
                color: Theme.textPrimary
                selectionColor: Theme.accent
                selectedTextColor: Theme.textOnAccent
                font.family: modelData.command ? Theme.monoFamily : Theme.textFamily
                font.pixelSize: Theme.bodyMedium
                textFormat: Text.PlainText
                readOnly: true
                selectByMouse: modelData.command
                activeFocusOnPress: modelData.command
            }
        }
    }

    footer: DialogFooter {
        DialogTextButton {
            objectName: "gotItButton"
            text: "Got it"
            onClicked: dialog.close()
        }
    }
}
