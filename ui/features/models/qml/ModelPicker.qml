import QtQuick
import Brevantis

// Stand-in of the top bar's model picker until the model screens land.
Rectangle {
    objectName: "modelPicker"

    implicitWidth: 200
    implicitHeight: 36
    radius: Theme.radiusL
    color: Theme.surfaceVariant

    Text {
        anchors.centerIn: parent
        text: "llama3.2"
        color: Theme.textPrimary
        font.family: Theme.textFamily
        font.pixelSize: Theme.labelLarge
    }
}
