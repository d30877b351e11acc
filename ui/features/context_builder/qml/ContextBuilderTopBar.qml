import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brevantis.Core
import Brevantis.Models

// The builder's top bar: back, title, the model picker, delete (only while a
// saved source belongs to the page) and "Done".
Rectangle {
    id: bar

    property string title
    property bool canDelete: false

    signal backRequested
    signal deleteRequested

    // Icon buttons no wider than their icon needs: in the smallest window
    // the room they leave goes to the model's name.
    readonly property int toolButtonWidth: 36

    implicitHeight: 64
    color: Theme.surface

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.spacingS
        anchors.rightMargin: Theme.spacingM
        // Small gaps: the smallest window leaves this bar about 500 wide for
        // every button and a readable picker.
        spacing: Theme.spacingXs

        ToolButton {
            objectName: "backButton"
            implicitWidth: bar.toolButtonWidth
            contentItem: Icon { name: "arrow_back"; size: 22; color: Theme.textPrimary }
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Back to chat")
            Accessible.name: qsTr("Back to chat")
            onClicked: bar.backRequested()
        }
        Text {
            objectName: "builderTitle"
            text: bar.title
            color: Theme.textPrimary
            font.family: Theme.displayFamily
            font.pixelSize: Theme.displayMedium
            font.weight: Theme.displayMediumWeight
        }
        Item { Layout.fillWidth: true }
        // Gives way first when the bar is narrow (the panel beside it keeps
        // its width): it drops the service's name and cuts the model's.
        ModelPicker {
            objectName: "builderModelPicker"
            Layout.fillWidth: true
            Layout.minimumWidth: minimumWidth
            Layout.preferredWidth: implicitWidth
            Layout.maximumWidth: Math.min(implicitWidth, 300)
        }
        Item { Layout.fillWidth: true }
        ToolButton {
            objectName: "deleteButton"
            implicitWidth: bar.toolButtonWidth
            visible: bar.canDelete
            contentItem: Icon { name: "delete_outline"; size: 22; color: Theme.errorText }
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Delete context")
            Accessible.name: qsTr("Delete context")
            onClicked: bar.deleteRequested()
        }
        Button {
            id: done
            objectName: "doneButton"
            text: qsTr("Done")
            leftPadding: Theme.spacingS + Theme.spacingXs
            rightPadding: Theme.spacingS + Theme.spacingXs
            background: Rectangle {
                implicitHeight: 40
                radius: Theme.radiusL
                color: Theme.filledButton
                opacity: done.down ? 0.8 : 1
            }
            contentItem: Row {
                spacing: Theme.spacingXs
                Icon { name: "check"; size: 18; color: Theme.textOnFilledButton; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    text: qsTr("Done")
                    color: Theme.textOnFilledButton
                    font.family: Theme.textFamily
                    font.pixelSize: Theme.labelLarge
                    font.weight: Font.DemiBold
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            onClicked: bar.backRequested()
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.border
    }
}
