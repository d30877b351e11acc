import QtQuick
import QtQuick.Controls
import Brevantis.Core

// The settings page's bar: a back button and the title, over a thin line.
ToolBar {
    id: bar

    signal backRequested

    height: 64
    background: Rectangle {
        color: Theme.surface
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.border
        }
    }

    Row {
        anchors.verticalCenter: parent.verticalCenter
        x: Theme.spacingS
        spacing: Theme.spacingS
        ToolButton {
            objectName: "backButton"
            anchors.verticalCenter: parent.verticalCenter
            contentItem: Icon { name: "arrow_back"; size: 24; color: Theme.textPrimary }
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Back")
            Accessible.name: qsTr("Back")
            onClicked: bar.backRequested()
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Settings")
            color: Theme.textPrimary
            font.family: Theme.displayFamily
            font.pixelSize: Theme.displayMedium
            font.weight: Theme.displayLargeWeight
        }
    }
}
