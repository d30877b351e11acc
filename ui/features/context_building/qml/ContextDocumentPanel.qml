import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brevantis

// The builder's document as it is built, live while the model streams it,
// with its three summaries on tabs of their own. The summaries live as long
// as this panel: re-opening the builder starts without them.
Rectangle {
    id: panel
    objectName: "contextDocumentPanel"

    readonly property var document: face.state

    implicitWidth: 600
    color: Theme.surface

    ContextDocumentFace {
        id: face
        onSummariesGenerated: SnackBars.show(qsTr("✅ Summaries generated!"), SnackBars.Success, 2000)
        onSummariesFailed: message => SnackBars.showFailure(qsTr("generate summaries"), message)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        DocumentPanelHeader {
            Layout.fillWidth: true
            showActions: !panel.document.empty
            canSummarize: !panel.document.processing
            onCopyRequested: {
                face.copyTab(tabs.currentIndex)
                SnackBars.show(qsTr("Copied to clipboard"), SnackBars.Info, 2000)
            }
            onSummarizeRequested: face.generateSummaries()
        }

        DocumentStatusStrip {
            objectName: "processingStrip"
            Layout.fillWidth: true
            visible: panel.document.processing
            busy: true
            text: panel.document.operation
        }

        DocumentStatusStrip {
            objectName: "errorStrip"
            Layout.fillWidth: true
            visible: panel.document.errorMessage !== ""
            text: panel.document.errorMessage
        }

        TabBar {
            id: tabs
            objectName: "documentTabs"
            Layout.fillWidth: true
            visible: !panel.document.empty
            // Fixed buttons, so that relabelling keeps the chosen tab.
            Repeater {
                model: 4
                TabButton {
                    required property int index
                    objectName: "documentTab"
                    width: implicitWidth
                    leftPadding: Theme.spacingS
                    rightPadding: Theme.spacingS
                    // Qt 6.4's qmllint cannot tell that a delegate sees the ids
                    // of its document; the binding is sound.
                    // qmllint disable unqualified
                    text: face.tabLabels[index]
                    // qmllint enable unqualified
                    font.pixelSize: Theme.labelMedium
                    font.capitalization: Font.MixedCase
                }
            }
        }

        DocumentEmptyState {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: panel.document.empty
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !panel.document.empty
            currentIndex: tabs.currentIndex

            DocumentContentTab {
                markdown: panel.document.content
            }
            Repeater {
                model: ["detailed", "brief", "headline"]
                DocumentSummaryTab {
                    required property string modelData
                    required property int index
                    kind: modelData
                    // qmllint disable unqualified
                    summary: face.summaries[index]
                    // qmllint enable unqualified
                }
            }
        }

        DocumentPanelFooter {
            Layout.fillWidth: true
            visible: !panel.document.empty
            characterText: panel.document.characterText
            wordText: panel.document.wordText
        }
    }

    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: Theme.border
    }
}
