import QtQuick
import QtQuick.Controls
import Brevantis.Core

// The input's round button: send (accent gradient, upward arrow) or, while
// an answer streams, stop (grey, stop icon). Never disabled: the owner's
// send action ignores blank text.
AbstractButton {
    id: button
    objectName: "sendButton"

    property bool streaming: false

    implicitWidth: 44
    implicitHeight: 44
    Accessible.name: streaming ? qsTr("Stop") : qsTr("Send")

    background: BubbleShape {
        radius: button.width / 2
        fillColor: Theme.stopButton
        gradientStart: button.streaming ? Theme.stopButton : Theme.accentGradientStart
        gradientEnd: button.streaming ? Theme.stopButton : Theme.accentGradientEnd
        shadow: !button.streaming
        opacity: button.pressed ? 0.8 : 1
    }

    contentItem: Icon {
        name: button.streaming ? "stop" : "arrow_upward"
        size: 22
        color: Theme.textOnAccent
    }
}
