import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brevantis.Core

// The document panel's title row with its copy and summarize buttons.
Rectangle {
    id: header

    property bool showActions: false
    property bool canSummarize: true

    signal copyRequested
    signal summarizeRequested

    implicitHeight: 64
    color: Theme.surface

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.spacingM
        anchors.rightMargin: Theme.spacingS
        spacing: Theme.spacingS

        Icon {
            name: "article"
            size: 22
            color: Theme.accent
        }
        Text {
            Layout.fillWidth: true
            text: qsTr("Context Document")
            color: Theme.textPrimary
            font.family: Theme.displayFamily
            font.pixelSize: Theme.displayMedium
            font.weight: Theme.displayMediumWeight
            elide: Text.ElideRight
        }
        ToolButton {
            objectName: "copyButton"
            visible: header.showActions
            contentItem: Icon { name: "content_copy"; size: 20; color: Theme.textSecondary }
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Copy current tab")
            Accessible.name: qsTr("Copy current tab")
            onClicked: header.copyRequested()
        }
        ToolButton {
            objectName: "summarizeButton"
            visible: header.showActions
            enabled: header.canSummarize
            contentItem: Icon {
                name: "summarize"
                size: 20
                color: parent.enabled ? Theme.accent : Theme.muted
            }
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Generate summaries")
            Accessible.name: qsTr("Generate summaries")
            onClicked: header.summarizeRequested()
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.border
    }
}
