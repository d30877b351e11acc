import QtQuick
import QtQuick.Controls
import Brevantis

// Stand-in for the model picker's top-bar trigger.
Button {
    objectName: "modelPicker"
    flat: true
    text: "llama3.2"
    implicitWidth: 220
}
