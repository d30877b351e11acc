import QtQuick
import QtQuick.Controls
import Brevantis

// The button row of a dialog, its buttons lined up with the dialog's
// content above them.
DialogButtonBox {
    background: null
    leftPadding: Theme.spacingL
    rightPadding: Theme.spacingL
    bottomPadding: Theme.spacingL
    topPadding: 0
}
