import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Brevantis

// The application's window: the theme handed to the Material style, the
// page stack, and the window-level snack bar and question dialog that every
// page shares.
ApplicationWindow {
    id: window

    // The page shown first (a URL or a Component).
    property var initialPage
    readonly property alias pages: stack

    width: 1400
    height: 900
    minimumWidth: 1000
    minimumHeight: 700
    visible: true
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
    }

    Component.onCompleted: if (initialPage) stack.push(initialPage)

    SnackBarHost {}
    DialogHost {}
}
