import QtQuick
import QtQuick.Controls
import Brevantis.Core

// The window's question dialog: shows Dialogs.current and answers true for
// the confirming button, false for "Cancel" and undefined when closed
// otherwise.
Dialog {
    id: dialog
    objectName: "questionDialog"

    readonly property var question: Dialogs.current
    // The answer of the button pressed; undefined when closed otherwise.
    property var answer

    anchors.centerIn: parent
    modal: true
    // Takes the keyboard from the page (an input may hold it), so that
    // Escape reaches the dialog.
    focus: true
    width: Math.min(440, parent ? parent.width - 2 * Theme.spacingL : 440)
    title: question.title !== undefined ? question.title : ""
    padding: Theme.spacingL
    topPadding: Theme.spacingM
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: DialogSurface {}
    Overlay.modal: Scrim {}

    onQuestionChanged: if (question.title !== undefined) open()
    onAboutToShow: answer = undefined
    onOpened: forceActiveFocus()
    // The answer goes out once the dialog is closed, so that the next
    // question (if any) opens it again.
    onClosed: Dialogs.answer(answer)

    function reply(value) {
        answer = value
        close()
    }

    header: Label {
        objectName: "questionTitle"
        padding: Theme.spacingL
        bottomPadding: 0
        text: dialog.title
        elide: Label.ElideRight
        color: Theme.textPrimary
        font.pixelSize: Theme.displaySmall
        font.weight: Theme.displayMediumWeight
    }

    contentItem: Label {
        objectName: "questionText"
        text: dialog.question.text !== undefined ? dialog.question.text : ""
        wrapMode: Text.Wrap
        color: Theme.textSecondary
        font.pixelSize: Theme.bodyMedium
    }

    footer: DialogFooter {
        DialogTextButton {
            objectName: "cancelButton"
            text: qsTr("Cancel")
            onClicked: dialog.reply(false)
        }
        FilledButton {
            objectName: "confirmButton"
            text: dialog.question.confirmText !== undefined ? dialog.question.confirmText : qsTr("OK")
            fill: dialog.question.destructive ? Theme.error : Theme.filledButton
            leftPadding: Theme.spacingM
            rightPadding: Theme.spacingM
            onClicked: dialog.reply(true)
        }
    }
}
