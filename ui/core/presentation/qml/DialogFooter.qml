import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Brevantis.Core

// The button row of a dialog, its buttons lined up with the dialog's
// content above them; the style draws their text in the foreground.
DialogButtonBox {
    Material.foreground: Theme.accentText
    background: null
    leftPadding: Theme.spacingL
    rightPadding: Theme.spacingL
    bottomPadding: Theme.spacingL
    topPadding: 0
}
