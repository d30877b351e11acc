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

    function close() {
        face.leave()
        if (StackView.view)
            StackView.view.pop()
    }

    background: Rectangle { color: Theme.background }

    StackView.onRemoved: face.leave()

    ContextBuilderFace {
        id: face
        sourceId: page.sourceId
        onUserMessageAdded: scrollAfterSend.restart()
        onReplyUpdated: scrollAfterReply.restart()
        onTurnFailed: message => SnackBars.showFailure(qsTr("update context"), message)
        onSourceSaved: title => SnackBars.show("\"" + title + "\"" + qsTr(" saved"), SnackBars.Success, 2000)
        onDeleteFailed: message => SnackBars.showFailure(qsTr("delete the context"), message)
        onFailed: message => SnackBars.showFailure(qsTr("open the context builder"), message)
        onCloseRequested: page.close()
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
                title: face.title
                canDelete: face.currentSourceId !== ""
                onBackRequested: page.close()
                onDeleteRequested: Dialogs.ask({title: qsTr("Delete Context Document?"),
                                                text: qsTr("This will delete the document permanently."),
                                                confirmText: qsTr("Delete"), destructive: true},
                                               answer => { if (answer === true) face.removeDocument() })
            }

            ChatInput {
                id: input
                Layout.fillWidth: true
                Layout.margins: Theme.spacingM
                contextBuilding: true
                documentTitle: face.documentTitle
                onSendRequested: {
                    if (face.send(input.text))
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
                    model: face.messages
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
            face.start()
            input.focusInput()
        }
    }
}
