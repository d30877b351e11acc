import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brevantis.Core
import Brevantis.Settings

// "Delete All Data" with what it means; asks before it deletes anything.
SettingsCard {
    id: card

    signal confirmed

    RowLayout {
        width: parent.width
        spacing: Theme.spacingM
        Icon {
            Layout.alignment: Qt.AlignTop
            name: "delete_forever"
            size: 28
            color: Theme.errorText
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXs
            Text {
                text: qsTr("Delete All Data")
                color: Theme.textPrimary
                font.family: Theme.textFamily
                font.pixelSize: Theme.bodyLarge
                font.weight: Font.DemiBold
            }
            Text {
                Layout.fillWidth: true
                text: qsTr("Permanently delete all conversations, messages, and context sources")
                color: Theme.textSecondary
                font.family: Theme.textFamily
                font.pixelSize: Theme.bodyMedium
                wrapMode: Text.Wrap
            }
        }
    }
    OutlinedButton {
        objectName: "deleteAllDataButton"
        width: parent.width
        text: qsTr("Delete All Data")
        iconName: "delete_outline"
        contentColor: Theme.errorText
        onClicked: dialog.open()
    }
    NoticeBox {
        width: parent.width
        tone: NoticeBox.Error
        iconName: "warning_amber"
        textSize: Theme.bodySmall
        text: qsTr("This action cannot be undone. All your conversations and context sources will be permanently deleted.")
    }

    DeleteAllDataDialog {
        id: dialog
        parent: Overlay.overlay
        onConfirmed: card.confirmed()
    }
}
