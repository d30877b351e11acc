import QtQuick
import QtQuick.Layouts
import Brevantis.Core

// A settings section's heading: an accent icon, a title and a subtitle.
RowLayout {
    id: header

    property string iconName
    property string title
    property string subtitle

    spacing: Theme.spacingM

    Icon {
        Layout.alignment: Qt.AlignTop
        name: header.iconName
        size: 24
        color: Theme.accent
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        Text {
            Layout.fillWidth: true
            text: header.title
            color: Theme.textPrimary
            font.family: Theme.displayFamily
            font.pixelSize: Theme.displayMedium
            font.weight: Theme.displayLargeWeight
        }
        Text {
            Layout.fillWidth: true
            text: header.subtitle
            color: Theme.textSecondary
            font.family: Theme.textFamily
            font.pixelSize: Theme.bodyMedium
            wrapMode: Text.Wrap
        }
    }
}
