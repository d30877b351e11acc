import QtQuick
import QtQuick.Layouts
import Brevantis.Chat
import Brevantis.Core
import Brevantis.Models

// The chat column's top bar: the sidebar toggle and the branding at the
// left, the model picker in the centre, the settings and the context-panel
// toggle at the right. The branding shows only while the left part is
// wider than 150. The picker is centred and at most 300 wide; in a narrow
// column it gets what the buttons at both sides leave and moves off the
// centre rather than under them.
Rectangle {
    id: bar
    objectName: "chatTopBar"

    property bool sidebarOpen: false
    property bool contextPanelOpen: true

    signal sidebarToggled
    signal contextPanelToggled
    signal settingsRequested

    readonly property real sideWidth: (width - 2 * Theme.spacingM - picker.width) / 2
    // Between the picker and the buttons at its sides.
    readonly property real pickerGap: Theme.spacingXs
    readonly property real pickerLeftLimit: Theme.spacingM + sidebarToggle.implicitWidth + pickerGap
    readonly property real pickerRightLimit: width - Theme.spacingM - rightButtons.implicitWidth - pickerGap
    readonly property bool showsBranding: sideWidth > 150

    implicitHeight: 64
    color: Theme.surface
    // Above the message list below it, whose bubbles scroll up under the bar.
    z: 1

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.border
    }

    RowLayout {
        id: left
        objectName: "topBarLeft"
        x: Theme.spacingM
        width: picker.x - bar.pickerGap - x
        height: parent.height
        spacing: Theme.spacingS

        TopBarButton {
            id: sidebarToggle
            objectName: "sidebarToggle"
            iconName: "menu"
            active: bar.sidebarOpen
            tip: bar.sidebarOpen ? qsTr("Close conversation list") : qsTr("Open conversation list")
            onClicked: bar.sidebarToggled()
        }
        Image {
            id: logo
            objectName: "brandingLogo"
            visible: bar.showsBranding
            source: "qrc:/Brevantis/assets/brevantis.png"
            sourceSize.width: 64
            sourceSize.height: 64
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            fillMode: Image.PreserveAspectFit
        }
        // Shown whole or not at all: a name cut to its first letters reads
        // as another one. Its room is what the toggle, the logo and the
        // three gaps of the row (the filler at the end has one) leave.
        Text {
            id: brandingName
            objectName: "brandingName"
            readonly property bool fits: left.width >= sidebarToggle.implicitWidth + logo.Layout.preferredWidth
                                         + 3 * left.spacing + implicitWidth
            visible: bar.showsBranding && fits
            Layout.fillWidth: true
            text: "Brevantis"
            maximumLineCount: 1
            color: Theme.textPrimary
            font.family: Theme.displayFamily
            font.pixelSize: Theme.displaySmall
            font.weight: Theme.displayLargeWeight
        }
        // Takes what the name leaves, so that the toggle and the logo keep
        // to the left whatever is shown.
        Item { Layout.fillWidth: !(bar.showsBranding && brandingName.fits) }
    }

    ModelPicker {
        id: picker
        width: Math.max(0, Math.min(implicitWidth, 300, bar.pickerRightLimit - bar.pickerLeftLimit))
        x: Math.max(bar.pickerLeftLimit, Math.min((bar.width - width) / 2, bar.pickerRightLimit - width))
        anchors.verticalCenter: parent.verticalCenter
    }

    Row {
        id: rightButtons
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacingM
        anchors.verticalCenter: parent.verticalCenter
        spacing: Theme.spacingXs

        TopBarButton {
            objectName: "settingsButton"
            iconName: "settings"
            tip: qsTr("Settings")
            onClicked: bar.settingsRequested()
        }
        TopBarButton {
            objectName: "contextPanelToggle"
            iconName: "layers"
            active: bar.contextPanelOpen
            onClicked: bar.contextPanelToggled()
        }
    }
}
