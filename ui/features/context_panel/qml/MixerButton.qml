import QtQuick
import QtQuick.Controls
import Brevantis.Core

// A small square toggle of the mixer bar ("M", "S"): filled with its colour
// when active, grey otherwise; the tooltip says what a tap does.
AbstractButton {
    id: button

    property string label
    property bool active
    property color activeColor
    property string activeTooltip
    property string inactiveTooltip

    implicitWidth: 16
    implicitHeight: 14
    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    Accessible.name: ToolTip.text

    ToolTip.visible: hovered
    ToolTip.delay: 500
    ToolTip.text: active ? activeTooltip : inactiveTooltip

    background: Rectangle {
        radius: 2
        color: button.active ? button.activeColor : Theme.mixerButtonGround
        border.width: 1
        border.color: button.active ? button.activeColor : Theme.mixerMuted
    }

    contentItem: Text {
        text: button.label
        font.family: Theme.textFamily
        font.pixelSize: Theme.mixerLabel
        font.bold: true
        color: button.active ? Theme.textOnMixerButton : Theme.mixerMutedText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
