import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brevantis.Core

// A strip under the document panel's header: the running operation with a
// spinner (busy), or the state's error, whose close icon does nothing: the
// error goes when the builder clears the document state.
Rectangle {
    id: strip

    property bool busy: false
    property string text

    implicitHeight: busy ? 48 : Math.max(48, message.implicitHeight + 2 * Theme.spacingS)
    color: busy ? Theme.surfaceVariant : Theme.errorGround

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.spacingM
        anchors.rightMargin: Theme.spacingS
        spacing: Theme.spacingS

        BusyIndicator {
            visible: strip.busy
            running: strip.busy
            Layout.preferredWidth: 20
            Layout.preferredHeight: 20
            // The style's padding would leave a ring a few pixels across.
            padding: 0
        }
        Icon {
            visible: !strip.busy
            name: "error_outline"
            size: 20
            color: Theme.errorText
        }
        Text {
            id: message
            objectName: "stripText"
            Layout.fillWidth: true
            text: strip.text
            color: strip.busy ? Theme.textSecondary : Theme.errorText
            font.family: Theme.textFamily
            font.pixelSize: Theme.bodySmall
            wrapMode: Text.Wrap
        }
        ToolButton {
            visible: !strip.busy
            contentItem: Icon { name: "close"; size: 18; color: Theme.errorText }
            Accessible.name: qsTr("Close")
        }
    }
}
