import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Controls.Material
import Brevantis.ContextBuilder
import Brevantis.Core

// The builder's document as it is built, live while the model streams it,
// with its three summaries on tabs of their own. The summaries last one
// opening of the builder: re-opening it starts without them.
Rectangle {
    id: panel
    objectName: "contextDocumentPanel"

    implicitWidth: 600
    color: Theme.surface

    Connections {
        target: ContextBuilder
        function onSummariesGenerated() { SnackBars.show(qsTr("✅ Summaries generated!"), SnackBars.Success, 2000) }
        function onSummariesFailed(message: string) { SnackBars.showFailure(qsTr("generate summaries"), message) }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        DocumentPanelHeader {
            Layout.fillWidth: true
            showActions: !ContextBuilder.documentEmpty
            canSummarize: !ContextBuilder.processing
            onCopyRequested: {
                ContextBuilder.copyTab(tabs.currentIndex)
                SnackBars.show(qsTr("Copied to clipboard"), SnackBars.Info, 2000)
            }
            onSummarizeRequested: ContextBuilder.generateSummaries()
        }

        DocumentStatusStrip {
            objectName: "processingStrip"
            Layout.fillWidth: true
            visible: ContextBuilder.processing
            busy: true
            text: ContextBuilder.operation
        }

        DocumentStatusStrip {
            objectName: "saveErrorStrip"
            Layout.fillWidth: true
            visible: ContextBuilder.saveError !== ""
            text: ContextBuilder.saveError
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }

        DocumentStatusStrip {
            objectName: "errorStrip"
            Layout.fillWidth: true
            visible: ContextBuilder.documentError !== ""
            text: ContextBuilder.documentError
        }

        TabBar {
            id: tabs
            objectName: "documentTabs"
            Layout.fillWidth: true
            visible: !ContextBuilder.documentEmpty
            // In a narrow panel (a 1000 wide window) the labels are smaller
            // and closer together, so that all four fit; the first label
            // starts where the header's icon and the text below do, the
            // last keeps as much room from the other edge.
            readonly property bool narrow: width < 560
            readonly property real tabPadding: narrow ? Theme.spacingXs : Theme.spacingS
            leftPadding: Theme.spacingM - tabPadding
            rightPadding: Theme.spacingM - tabPadding
            // The chosen tab's label is text in the accent's hue.
            Material.accent: Theme.accentText
            // Fixed buttons, so that relabelling keeps the chosen tab.
            // Qt 6.4's qmllint cannot tell that a delegate sees the ids of
            // the file; the bindings to the bar below are sound.
            // qmllint disable unqualified
            Repeater {
                model: 4
                TabButton {
                    required property int index
                    objectName: "documentTab"
                    width: implicitWidth
                    leftPadding: tabs.tabPadding
                    rightPadding: tabs.tabPadding
                    text: ContextBuilder.tabLabels[index]
                    font.pixelSize: tabs.narrow ? Theme.labelNarrow : Theme.labelMedium
                    font.capitalization: Font.MixedCase
                }
            }
            // qmllint enable unqualified
        }

        DocumentEmptyState {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: ContextBuilder.documentEmpty
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !ContextBuilder.documentEmpty
            currentIndex: tabs.currentIndex

            DocumentContentTab {
                markdown: ContextBuilder.documentText
            }
            Repeater {
                model: ["detailed", "brief", "headline"]
                DocumentSummaryTab {
                    required property string modelData
                    required property int index
                    kind: modelData
                    summary: ContextBuilder.summaries[index]
                }
            }
        }

        DocumentPanelFooter {
            Layout.fillWidth: true
            visible: !ContextBuilder.documentEmpty
            characterText: ContextBuilder.characterText
            wordText: ContextBuilder.wordText
        }
    }

    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: Theme.border
    }
}
