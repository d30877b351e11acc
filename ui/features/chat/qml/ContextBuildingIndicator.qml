import QtQuick
import QtQuick.Layouts
import Brevantis.Core

// The context-building form's strip above the field.
RowLayout {
    id: strip

    // Empty while the document has no title.
    property string documentTitle

    spacing: Theme.spacingS

    Icon {
        name: "edit_note"
        size: 20
        color: Theme.accent
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 0
        Text {
            text: qsTr("Context Building Mode")
            color: Theme.textPrimary
            font.family: Theme.textFamily
            font.pixelSize: Theme.labelMedium
            font.weight: Font.DemiBold
        }
        Text {
            objectName: "buildingTitle"
            Layout.fillWidth: true
            text: qsTr("Building: %1").arg(strip.documentTitle.length > 0 ? strip.documentTitle
                                                                           : qsTr("Untitled Context"))
            color: Theme.textSecondary
            font.family: Theme.textFamily
            font.pixelSize: Theme.labelSmall
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    // A dot with a glow.
    Rectangle {
        implicitWidth: 14
        implicitHeight: 14
        radius: 7
        color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.25)
        Rectangle {
            anchors.centerIn: parent
            width: 8
            height: 8
            radius: 4
            color: Theme.accent
        }
    }
}
