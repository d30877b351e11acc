import QtQuick
import Brevantis.Core

// One glyph of the Material icon font, named as in that font ("content_copy").
Text {
    property string name
    property int size: 18

    text: name
    color: Theme.textSecondary
    font.family: Theme.iconFamily
    font.pixelSize: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    Accessible.ignored: true
}
