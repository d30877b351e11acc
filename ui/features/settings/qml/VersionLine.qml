import QtQuick
import QtQuick.Controls
import Brevantis.Core

// The application's version, centred; a small spinner while it is looked
// up, nothing when the lookup failed.
Item {
    id: line

    property string text
    property bool loading: false

    implicitHeight: 24

    BusyIndicator {
        anchors.centerIn: parent
        visible: line.loading
        running: visible
        width: 20
        height: 20
        padding: 0
    }
    Text {
        objectName: "versionText"
        anchors.centerIn: parent
        visible: !line.loading
        text: line.text
        color: Theme.textSecondary
        font.family: Theme.textFamily
        font.pixelSize: Theme.bodySmall
    }
}
