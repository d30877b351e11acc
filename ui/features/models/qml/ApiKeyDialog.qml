import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brevantis.Core
import Brevantis.Models

// Asks for a hosted service's API key. ask(message) shows it with the key
// page found in the message; the dialog ends with keyEntered(trimmed key) or
// dismissed() (Cancel, Escape, a press outside). The key field is masked and
// its text goes nowhere but keyEntered.
Dialog {
    id: dialog
    objectName: "apiKeyDialog"

    property string link
    property string validationText
    property bool saved: false

    signal keyEntered(string apiKey)
    signal dismissed()

    function ask(message) {
        link = ExternalLinks.firstHttpsLink(message)
        keyField.text = ""
        validationText = ""
        saved = false
        open()
    }

    function save() {
        const key = keyField.text.trim()
        if (key.length === 0) {
            validationText = "Please enter an API key"
            return
        }
        saved = true
        close()
        keyEntered(key)
    }

    anchors.centerIn: parent
    modal: true
    width: Math.min(480, parent ? parent.width - 2 * Theme.spacingL : 480)
    padding: Theme.spacingL
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: DialogSurface {}
    Overlay.modal: Scrim {}
    onOpened: keyField.forceActiveFocus()
    onClosed: {
        keyField.text = ""
        if (!saved)
            dismissed()
    }

    header: RowLayout {
        spacing: Theme.spacingS
        Item { Layout.preferredWidth: Theme.spacingM }
        Icon { name: "key"; size: 22; color: Theme.accent }
        Label {
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacingL
            Layout.bottomMargin: Theme.spacingS
            text: "API Key Required"
            color: Theme.textPrimary
            font.pixelSize: Theme.displaySmall
            font.weight: Theme.displayMediumWeight
        }
    }

    // qmllint disable deferred-property-id
    // (the key field is reached by id; the content is made with the dialog)
    contentItem: ColumnLayout {
        spacing: Theme.spacingM

        Label {
            Layout.fillWidth: true
            text: "This AI provider requires an API key to use."
            wrapMode: Text.Wrap
            color: Theme.textPrimary
        }
        ApiKeyPageLink {
            Layout.fillWidth: true
            visible: dialog.link.length > 0
            link: dialog.link
        }
        Label {
            text: "API Key"
            color: Theme.textSecondary
            font.pixelSize: Theme.labelMedium
            Layout.bottomMargin: -Theme.spacingS
        }
        TextField {
            id: keyField
            objectName: "apiKeyField"
            Layout.fillWidth: true
            echoMode: TextInput.Password
            inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
            placeholderText: "Paste your API key here"
            Accessible.name: "API Key"
            onAccepted: dialog.save()
            onTextChanged: dialog.validationText = ""
        }
        Label {
            objectName: "apiKeyValidation"
            visible: dialog.validationText.length > 0
            text: dialog.validationText
            color: Theme.errorText
            font.pixelSize: Theme.bodySmall
        }
        Label {
            Layout.fillWidth: true
            text: "Your API key will be stored securely on this device."
            wrapMode: Text.Wrap
            color: Theme.textSecondary
            font.pixelSize: Theme.bodySmall
        }
    }

    footer: DialogFooter {
        DialogTextButton {
            objectName: "cancelKeyButton"
            text: "Cancel"
            onClicked: dialog.close()
        }
        IconTextButton {
            objectName: "saveKeyButton"
            text: "Save & Continue"
            filled: true
            iconName: "check"
            leftPadding: Theme.spacingM
            rightPadding: Theme.spacingM
            onClicked: dialog.save()
        }
    }
}
