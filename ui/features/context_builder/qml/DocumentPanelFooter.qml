import QtQuick
import QtQuick.Layouts
import Brevantis.Core

// The document's length and word count under the document panel.
Rectangle {
    id: footer

    property string characterText
    property string wordText

    implicitHeight: 36
    color: Theme.surfaceVariant

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.spacingM
        anchors.rightMargin: Theme.spacingM

        Text {
            objectName: "characterCount"
            Layout.fillWidth: true
            text: footer.characterText
            color: Theme.textSecondary
            font.family: Theme.textFamily
            font.pixelSize: Theme.labelSmall
        }
        Text {
            objectName: "wordCount"
            text: footer.wordText
            color: Theme.textSecondary
            font.family: Theme.textFamily
            font.pixelSize: Theme.labelSmall
        }
    }
}
