import QtQuick
import QtQuick.Layouts
import Brevantis.Core

// One line of what "Delete All Data" removes: an icon and a text.
RowLayout {
    id: item

    property string iconName
    property alias text: label.text

    spacing: Theme.spacingS

    Icon {
        name: item.iconName
        size: 18
        color: Theme.errorText
    }
    Text {
        id: label
        Layout.fillWidth: true
        color: Theme.textPrimary
        font.family: Theme.textFamily
        font.pixelSize: Theme.bodyMedium
        wrapMode: Text.Wrap
    }
}
