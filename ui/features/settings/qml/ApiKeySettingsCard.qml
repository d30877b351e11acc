import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brevantis.Core
import Brevantis.Models
import Brevantis.Settings

// One hosted service's key: the field, Test Connection, Save, Delete, and
// one status box. The rules (what is enabled, which status shows) live in
// ApiKeyCard; this lays them out and reports in snack bars.
Rectangle {
    id: root

    property alias service: card.service
    readonly property alias card: card

    implicitHeight: card.loading || card.loadError.length > 0 ? 120 : content.implicitHeight + 2 * Theme.spacingL
    radius: Theme.radiusL
    color: Theme.surface
    border.color: Theme.border

    ApiKeyCard {
        id: card
        keys: ApiKeys
        onSaved: message => SnackBars.show(message, SnackBars.Success, 4000)
        onSaveFailed: message => SnackBars.show(message, SnackBars.Error, 4000)
        onDeleted: message => SnackBars.show(message, SnackBars.Info, 4000)
        onDeleteFailed: message => SnackBars.show(message, SnackBars.Error, 4000)
    }

    BusyIndicator {
        objectName: "keyLoading"
        anchors.centerIn: parent
        visible: card.loading
        running: visible
    }

    Column {
        objectName: "keyLoadError"
        anchors.centerIn: parent
        width: parent.width - 2 * Theme.spacingL
        visible: !card.loading && card.loadError.length > 0
        spacing: Theme.spacingXs
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Error loading API key")
            color: Theme.errorText
            font.family: Theme.textFamily
            font.pixelSize: Theme.bodyMedium
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: card.loadError
            color: Theme.textSecondary
            font.family: Theme.textFamily
            font.pixelSize: Theme.bodySmall
            wrapMode: Text.Wrap
        }
    }

    ColumnLayout {
        id: content
        visible: !card.loading && card.loadError.length === 0
        x: Theme.spacingL
        y: Theme.spacingL
        width: root.width - 2 * Theme.spacingL
        spacing: Theme.spacingM

        ApiKeyCardHeader {
            Layout.fillWidth: true
            card: card
        }

        ApiKeyField {
            Layout.fillWidth: true
            card: card
        }

        Flow {
            Layout.fillWidth: true
            spacing: Theme.spacingS

            OutlinedButton {
                objectName: "testButton"
                enabled: card.canTest
                text: card.testing ? qsTr("Testing...") : qsTr("Test Connection")
                iconName: "check_circle_outline"
                busy: card.testing
                contentColor: enabled ? Theme.accentText : Theme.muted
                onClicked: card.testConnection()
            }
            FilledButton {
                objectName: "saveButton"
                enabled: card.canSave
                text: qsTr("Save")
                iconName: "save"
                fill: card.testPassed ? Theme.successFill : Theme.filledButton
                onClicked: card.saveKey()
            }
            OutlinedButton {
                objectName: "deleteButton"
                visible: card.keyStored
                text: qsTr("Delete")
                iconName: "delete_outline"
                contentColor: Theme.errorText
                onClicked: Dialogs.ask({title: card.deleteTitle, text: card.deleteText, confirmText: qsTr("Delete"),
                                        destructive: true}, answer => { if (answer === true) card.deleteKey() })
            }
        }

        NoticeBox {
            objectName: "keyStatus"
            Layout.fillWidth: true
            visible: card.status !== ApiKeyCard.NoStatus
            tone: card.status === ApiKeyCard.TestFailed ? NoticeBox.Error : NoticeBox.Success
            iconName: card.status === ApiKeyCard.TestFailed ? "error_outline" : "check_circle"
            title: card.status === ApiKeyCard.TestFailed ? qsTr("Connection Failed") : ""
            text: card.statusText
        }
    }
}
