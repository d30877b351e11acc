import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brevantis.Core

// One summary of the document in monospace, or a note that it has not been
// generated yet.
Item {
    id: tab

    property string kind
    property string summary

    ColumnLayout {
        anchors.centerIn: parent
        visible: tab.summary === ""
        spacing: Theme.spacingS

        Icon {
            Layout.alignment: Qt.AlignHCenter
            name: "summarize"
            size: 48
            color: Theme.muted
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("No %1 summary yet").arg(tab.kind)
            color: Theme.textPrimary
            font.family: Theme.textFamily
            font.pixelSize: Theme.bodyLarge
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Click the summarize button to generate")
            color: Theme.textSecondary
            font.family: Theme.textFamily
            font.pixelSize: Theme.bodySmall
        }
    }

    ScrollView {
        anchors.fill: parent
        visible: tab.summary !== ""
        clip: true
        contentWidth: availableWidth

        TextEdit {
            objectName: "summaryText"
            x: Theme.spacingM
            y: Theme.spacingM
            width: parent.width - 2 * Theme.spacingM
            text: tab.summary
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            color: Theme.textPrimary
            font.family: Theme.monoFamily
            font.pixelSize: Theme.bodyMedium
        }
    }
}
