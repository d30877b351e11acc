import QtQuick
import QtQuick.Layouts
import Brevantis.Core

// What the document panel shows while the document is blank.
Item {
    objectName: "documentEmptyState"

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Theme.spacingL, 400)
        spacing: Theme.spacingS

        Icon {
            Layout.alignment: Qt.AlignHCenter
            name: "article"
            size: 64
            color: Theme.muted
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Start Building Context")
            color: Theme.textPrimary
            font.family: Theme.displayFamily
            font.pixelSize: Theme.displayMedium
            font.weight: Theme.displayMediumWeight
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Share what you want to add to your context document.")
            color: Theme.textSecondary
            font.family: Theme.textFamily
            font.pixelSize: Theme.bodyMedium
            wrapMode: Text.Wrap
        }
    }
}
