import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brevantis.Core
import Brevantis.Settings

// Asks before "Delete All Data": what goes, that it cannot be undone, and
// Cancel or the red "Delete All Data". confirmed() once the dialog closed
// on the latter.
Dialog {
    id: dialog
    objectName: "deleteAllDataDialog"

    signal confirmed

    anchors.centerIn: parent
    modal: true
    // Takes the keyboard from the page, so that Escape reaches the dialog.
    focus: true
    width: Math.min(440, parent ? parent.width - 2 * Theme.spacingL : 440)
    padding: Theme.spacingL
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: DialogSurface {}
    Overlay.modal: Scrim {}
    onOpened: forceActiveFocus()

    header: RowLayout {
        spacing: Theme.spacingS
        Item { Layout.preferredWidth: Theme.spacingM }
        Icon {
            objectName: "deleteAllDataWarningIcon"
            Layout.topMargin: Theme.spacingL
            name: "warning_amber"
            size: 24
            color: Theme.errorText
        }
        Label {
            objectName: "deleteAllDataTitle"
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacingL
            text: qsTr("Delete All Data?")
            color: Theme.textPrimary
            font.pixelSize: Theme.displaySmall
            font.weight: Theme.displayMediumWeight
            elide: Text.ElideRight
        }
        Item { Layout.preferredWidth: Theme.spacingM }
    }

    contentItem: ColumnLayout {
        spacing: Theme.spacingS

        Label {
            Layout.fillWidth: true
            Layout.bottomMargin: Theme.spacingXs
            text: qsTr("This will permanently delete:")
            color: Theme.textSecondary
            wrapMode: Text.Wrap
        }
        DeleteWarningItem {
            Layout.fillWidth: true
            iconName: "chat_bubble_outline"
            text: qsTr("All conversations")
        }
        DeleteWarningItem {
            Layout.fillWidth: true
            iconName: "message"
            text: qsTr("All messages")
        }
        DeleteWarningItem {
            Layout.fillWidth: true
            iconName: "description"
            text: qsTr("All context sources")
        }
        NoticeBox {
            objectName: "cannotBeUndone"
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacingS
            tone: NoticeBox.Error
            iconName: "error_outline"
            text: qsTr("This action cannot be undone")
        }
    }

    footer: DialogFooter {
        DialogTextButton {
            objectName: "cancelButton"
            text: qsTr("Cancel")
            onClicked: dialog.close()
        }
        FilledButton {
            objectName: "confirmButton"
            text: qsTr("Delete All Data")
            iconName: "delete_forever"
            fill: Theme.error
            leftPadding: Theme.spacingM
            rightPadding: Theme.spacingM
            onClicked: {
                dialog.close()
                dialog.confirmed()
            }
        }
    }
}
