import QtQuick
import QtQuick.Controls
import Brevantis.Core

// The wizard's panel for every state but the set-up card: a spinner while
// the status is determined, the error, or "Ollama is Ready!" with the
// number of models.
Column {
    id: panel

    property var view

    readonly property bool loading: view.panel === "loading"
    readonly property bool ready: view.panel === "ready"
    readonly property bool failed: view.panel === "error"

    spacing: Theme.spacingM
    topPadding: Theme.spacingL
    bottomPadding: Theme.spacingL

    BusyIndicator {
        visible: panel.loading
        running: panel.loading
        anchors.horizontalCenter: parent.horizontalCenter
    }
    Icon {
        visible: !panel.loading
        name: panel.ready ? "check_circle" : "error_outline"
        size: 56
        color: panel.ready ? Theme.success : Theme.errorText
        anchors.horizontalCenter: parent.horizontalCenter
    }
    Label {
        objectName: "statusTitle"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: panel.loading ? "Checking Ollama status..." : panel.ready ? "Ollama is Ready!"
                                                                        : panel.failed ? "Error checking Ollama" : ""
        color: Theme.textPrimary
        font.pixelSize: panel.loading ? Theme.bodyLarge : Theme.displaySmall
        font.weight: panel.loading ? Font.Normal : Theme.displayMediumWeight
    }
    Label {
        objectName: "statusDetail"
        width: parent.width
        visible: !panel.loading
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: panel.ready ? panel.view.countLine : panel.view.errorText
        color: Theme.textSecondary
    }
}
