import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Brevantis

// The application's window: the theme handed to the Material style, the
// page stack, and the window-level snack bar and question dialog that every
// page shares.
ApplicationWindow {
    id: window

    // The route shown first, or, for a scene of the screenshot tool, a page
    // given directly (a URL or a Component).
    property string initialRoute: "/homescreen"
    property var initialPage
    readonly property alias pages: stack

    width: 1400
    height: 900
    minimumWidth: 1000
    minimumHeight: 700
    visible: true
    title: "Quillfen"
    color: Theme.background
    font.family: Theme.textFamily
    font.pixelSize: Theme.bodyMedium

    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.accent: Theme.accent
    Material.primary: Theme.accent
    Material.background: Theme.background
    Material.foreground: Theme.textPrimary

    Behavior on color {
        ColorAnimation { duration: Theme.durationShort }
    }

    StackView {
        id: stack
        objectName: "pages"
        anchors.fill: parent
        onDepthChanged: Navigator.followDepth(depth)
    }

    Connections {
        target: Navigator
        function onPageRequested(page, replace, properties) {
            if (replace)
                stack.replace(page, properties)
            else
                stack.push(page, properties)
        }
        function onPopRequested() {
            stack.pop()
        }
    }

    Component.onCompleted: {
        if (initialPage)
            stack.push(initialPage)
        else
            Navigator.push(initialRoute)
    }

    SnackBarHost {}
    DialogHost {}
    SoftwareRippleLayers {}
}
