import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Brevantis.Core
import Brevantis.Models

// The wizard's set-up card: the three readiness steps, what is missing, the
// action for the first missing step and "Check Again".
ColumnLayout {
    id: card

    property var view

    signal actionTriggered(string action)
    signal checkAgain()

    spacing: Theme.spacingM

    RowLayout {
        spacing: Theme.spacingM
        Icon { name: "computer"; size: 32; color: Theme.accent }
        Column {
            Layout.fillWidth: true
            Label {
                text: "Ollama Setup"
                color: Theme.textPrimary
                font.pixelSize: Theme.displaySmall
                font.weight: Theme.displayMediumWeight
            }
            Label {
                objectName: "setupSubtitle"
                text: "Run AI models locally on this computer"
                color: Theme.textSecondary
                font.pixelSize: Theme.bodySmall
            }
        }
    }
    Column {
        Layout.fillWidth: true
        spacing: Theme.spacingS
        SetupChecklistRow { objectName: "installedStep"; label: "Ollama Installed"; mark: card.view.installedMark }
        SetupChecklistRow { objectName: "runningStep"; label: "Ollama Running"; mark: card.view.runningMark }
        SetupChecklistRow { objectName: "modelsStep"; label: "Models Available"; mark: card.view.modelsMark }
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: message.implicitHeight + 2 * Theme.spacingM
        radius: Theme.radiusM
        color: Theme.surfaceVariant
        border.color: Theme.border
        RowLayout {
            anchors.fill: parent
            anchors.margins: Theme.spacingM
            spacing: Theme.spacingS
            Icon { name: "info_outline"; color: Theme.accent; Layout.alignment: Qt.AlignTop }
            Label {
                id: message
                objectName: "setupMessage"
                Layout.fillWidth: true
                text: card.view.message
                wrapMode: Text.Wrap
                color: Theme.textPrimary
            }
        }
    }
    IconTextButton {
        objectName: "setupActionButton"
        Layout.fillWidth: true
        filled: true
        iconName: "launch"
        text: card.view.actionText
        onClicked: card.actionTriggered(card.view.action)
    }
    IconTextButton {
        objectName: "checkAgainButton"
        Layout.fillWidth: true
        iconName: "refresh"
        text: "Check Again"
        onClicked: card.checkAgain()
    }
}
