import QtQuick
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
        HeaderToolButton {
            objectName: "copyButton"
            visible: header.showActions
            iconName: "content_copy"
            tip: qsTr("Copy current tab")
            onClicked: header.copyRequested()
        }
        HeaderToolButton {
            objectName: "summarizeButton"
            visible: header.showActions
            enabled: header.canSummarize
            iconName: "summarize"
            iconColor: enabled ? Theme.accent : Theme.muted
            tip: qsTr("Generate summaries")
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
