import QtQuick
import Brevantis.Core

// What the sources section shows while there is no stored source.
Column {
    objectName: "sourcesEmptyState"
    spacing: Theme.spacingS
    topPadding: Theme.spacingL
    bottomPadding: Theme.spacingL

    Icon {
        anchors.horizontalCenter: parent.horizontalCenter
        name: "layers"
        size: 48
        color: Theme.muted
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: "No context sources yet"
        color: Theme.textSecondary
        font.family: Theme.textFamily
        font.pixelSize: Theme.bodyMedium
        font.weight: Font.Medium
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        horizontalAlignment: Text.AlignHCenter
        text: "Add files or code snippets\nto include in your conversations"
        color: Theme.textSecondary
        font.family: Theme.textFamily
        font.pixelSize: Theme.bodySmall
    }
}
