import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brevantis

// The context builder (route "/contextbuilder"): a chat with the selected
// model that builds a context document, shown in the panel at the left and
// saved as a snippet source after every answer. Opened without sourceId for
// a new document, with one to edit that source.
Page {
    id: page
    objectName: "contextBuilderPage"

    property string sourceId
    // Given by the source tile; not used by the page.
    property string sourceName
    // This opening of the builder, which leaving ends.
    property int visit

    function close() {
        ContextBuilder.leave(page.visit)
        if (StackView.view)
            StackView.view.pop()
    }

    background: Rectangle { color: Theme.background }

    Component.onCompleted: page.visit = ContextBuilder.open(page.sourceId)
    Component.onDestruction: ContextBuilder.leave(page.visit)
    StackView.onRemoved: ContextBuilder.leave(page.visit)

    Connections {
        target: ContextBuilder
        function onUserMessageAdded() { scrollAfterSend.restart() }
        function onReplyUpdated() { scrollAfterReply.restart() }
        function onTurnFailed(message: string) { SnackBars.showFailure(qsTr("update context"), message) }
        function onSourceSaved(title: string) {
            SnackBars.show("\"" + title + "\"" + qsTr(" saved"), SnackBars.Success, 2000)
        }
        function onDeleteFailed(message: string) { SnackBars.showFailure(qsTr("delete the context"), message) }
        function onCloseRequested() { page.close() }
    }

    Timer {
        id: scrollAfterSend
        interval: 100
        onTriggered: messages.scrollToEnd(true)
    }
    Timer {
        id: scrollAfterReply
        interval: 50
        onTriggered: messages.scrollToEnd(false)
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        // 600 wide; at most half the page, so that the chat's top bar keeps
        // its buttons in the narrowest window.
        ContextDocumentPanel {
            objectName: "context_document_panel"
            Layout.preferredWidth: Math.min(600, page.width / 2)
            Layout.fillHeight: true
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            ContextBuilderTopBar {
                Layout.fillWidth: true
                title: ContextBuilder.title
                canDelete: ContextBuilder.currentSourceId !== ""
                onBackRequested: page.close()
                onDeleteRequested: Dialogs.ask({title: qsTr("Delete Context Document?"),
                                                text: qsTr("This will delete the document permanently."),
                                                confirmText: qsTr("Delete"), destructive: true},
                                               answer => { if (answer === true) ContextBuilder.removeDocument() })
            }

            ChatInput {
                id: input
                Layout.fillWidth: true
                // In line with the bubbles of the list below.
                cardMargin: Theme.spacingL
                contextBuilding: true
                documentTitle: ContextBuilder.documentTitle
                onSendRequested: {
                    if (ContextBuilder.send(input.text))
                        input.clear()
                }
            }

            // The empty state and the list share the space below the input.
            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                ContextBuilderEmptyState {
                    anchors.fill: parent
                    visible: messages.count === 0
                }

                ContextBuilderMessageList {
                    id: messages
                    anchors.fill: parent
                    visible: count > 0
                    model: ContextBuilder.messages
                    onTapped: input.focusInput()
                }
            }
        }
    }

    // After the first frame: a new session or the source loaded, then the
    // input takes the focus.
    Timer {
        interval: 0
        running: true
        onTriggered: {
            ContextBuilder.start()
            input.focusInput()
        }
    }
}
