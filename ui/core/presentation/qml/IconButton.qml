import QtQuick
import QtQuick.Controls
import Brevantis.Core

// A button with an icon before its label (a small spinner instead while
// busy), the content drawn in contentColor.
Button {
    id: button

    property string iconName
    property bool busy: false
    property color contentColor: Theme.textPrimary

    Accessible.name: text

    contentItem: IconText {
        iconName: button.busy ? "" : button.iconName
        busy: button.busy
        text: button.text
        color: button.contentColor
    }
}
