import QtQuick
import QtQuick.Controls
import Brevantis.Core

// An icon button of the document panel's header. Its tooltip goes once the
// button is pressed and stays away until the pointer leaves: what the press
// brings (a strip under the header) must not show under a tooltip left over.
ToolButton {
    id: button

    property string iconName
    property color iconColor: Theme.textSecondary
    property string tip
    property bool tipDismissed: false

    contentItem: Icon { name: button.iconName; size: 20; color: button.iconColor }
    ToolTip.visible: hovered && !tipDismissed
    ToolTip.text: tip
    Accessible.name: tip
    onPressed: tipDismissed = true
    onHoveredChanged: if (!hovered) tipDismissed = false
}
