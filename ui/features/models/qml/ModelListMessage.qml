import QtQuick
import QtQuick.Controls
import Brevantis.Core

// A centred notice in place of the model list: a spinner or an icon, a
// title and an optional line below.
Column {
    id: notice

    property bool busy: false
    property string icon
    property color iconColour: Theme.textSecondary
    property string title
    property string detail

    anchors.centerIn: parent
    width: parent ? parent.width : implicitWidth
    spacing: Theme.spacingS

    BusyIndicator {
        visible: notice.busy
        running: notice.busy
        anchors.horizontalCenter: parent.horizontalCenter
    }
    Icon {
        visible: !notice.busy
        name: notice.icon
        size: 40
        color: notice.iconColour
        anchors.horizontalCenter: parent.horizontalCenter
    }
    Label {
        width: parent.width
        text: notice.title
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        color: Theme.textPrimary
        font.pixelSize: Theme.bodyLarge
        font.weight: Font.Medium
    }
    Label {
        objectName: "noticeDetail"
        width: parent.width
        visible: notice.detail.length > 0
        text: notice.detail
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        color: Theme.textSecondary
        font.pixelSize: Theme.bodySmall
    }
}
