import QtQuick
import QtQuick.Controls
import Brevantis.Core

// One step of the Ollama checklist: a green check when done, an empty grey
// circle when greyed out, an empty circle in the error colour when pending.
Row {
    id: step

    property string label
    // "done", "pending" or "greyed".
    property string mark

    spacing: Theme.spacingM

    Icon {
        objectName: "stepIcon"
        name: step.mark === "done" ? "check_circle" : "radio_button_unchecked"
        size: 22
        color: step.mark === "done" ? Theme.success : step.mark === "greyed" ? Theme.muted : Theme.errorText
        anchors.verticalCenter: parent.verticalCenter
    }
    Label {
        text: step.label
        color: step.mark === "greyed" ? Theme.muted : Theme.textPrimary
        font.pixelSize: Theme.bodyLarge
        anchors.verticalCenter: parent.verticalCenter
    }
}
