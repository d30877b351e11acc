import QtQuick
import QtQuick.Layouts
import Brevantis

// The chat column's top bar: the sidebar toggle and the branding at the
// left, the model picker in the centre, the settings and the context-panel
// toggle at the right. The branding shows only while the left part is
// wider than 150.
Rectangle {
    id: bar
    objectName: "chatTopBar"

    property bool sidebarOpen: false
    property bool contextPanelOpen: true

    signal sidebarToggled
    signal contextPanelToggled
    signal settingsRequested

    readonly property real sideWidth: (width - 2 * Theme.spacingM - picker.width) / 2
    readonly property bool showsBranding: sideWidth > 150

    implicitHeight: 64
    color: Theme.surface

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.border
    }

    RowLayout {
        objectName: "topBarLeft"
        x: Theme.spacingM
        width: bar.sideWidth
        height: parent.height
        spacing: Theme.spacingS

        TopBarButton {
            objectName: "sidebarToggle"
            iconName: "menu"
            active: bar.sidebarOpen
            tip: bar.sidebarOpen ? qsTr("Close conversation list") : qsTr("Open conversation list")
            onClicked: bar.sidebarToggled()
        }
        Image {
            objectName: "brandingLogo"
            visible: bar.showsBranding
            source: "qrc:/Brevantis/assets/brevantis.png"
            sourceSize.width: 64
            sourceSize.height: 64
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            fillMode: Image.PreserveAspectFit
        }
        Text {
            objectName: "brandingName"
            visible: bar.showsBranding
            Layout.fillWidth: true
            text: "Brevantis"
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.textPrimary
            font.family: Theme.displayFamily
            font.pixelSize: Theme.displaySmall
            font.weight: Theme.displayLargeWeight
        }
        Item { Layout.fillWidth: !bar.showsBranding }
    }

    ModelPicker {
        id: picker
        anchors.centerIn: parent
        width: Math.min(implicitWidth, 300)
    }

    Row {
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
