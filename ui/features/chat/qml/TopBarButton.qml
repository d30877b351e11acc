import QtQuick
import QtQuick.Controls
import Brevantis.Core

// An icon button of the top bar, in the accent colour while what it opens
// is open, with an optional tooltip.
ToolButton {
    id: button

    property string iconName
    property bool active: false
    property string tip

    contentItem: Icon {
        name: button.iconName
        size: 24
        color: button.active ? Theme.accent : Theme.textSecondary
    }
    ToolTip.visible: hovered && tip.length > 0
    ToolTip.text: tip
    Accessible.name: tip.length > 0 ? tip : iconName
}
