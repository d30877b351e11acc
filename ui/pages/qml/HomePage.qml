import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brevantis

// The chat screen: the conversation sidebar, the chat column and the
// context panel. Holds only what the screen needs (which panels are open;
// the input's text and focus) and turns each action into a call on the
// chat, the context and the connectivity it is given.
Page {
    id: page
    objectName: "homePage"

    // The open conversation, its messages and the chat's progress.
    required property var chat
    // The stored conversations: their rows (see ChatSidebar), whether the
    // first read is under way or failed, and deletion.
    required property var conversations
    // The context mode and the mode shortcuts.
    required property var context
    // Whether the computer is online and which service is selected.
    required property var connectivity

    property bool sidebarOpen: false
    property bool contextPanelOpen: true
    readonly property bool bothPanelsClosed: !sidebarOpen && !contextPanelOpen

    function focusInput() {
        input.focusInput()
    }

    function sendInput() {
        chat.send(input.text)
    }

    function askToDelete(conversationId, title) {
        Dialogs.ask({title: qsTr("Delete Conversation?"),
                     text: qsTr("Are you sure you want to delete \"%1\"? This action cannot be undone.").arg(title),
                     confirmText: qsTr("Delete"), destructive: true},
                    answer => { if (answer === true) page.conversations.deleteConversation(conversationId) })
    }

    background: Rectangle { color: Theme.background }

    Shortcut {
        objectName: "contextPanelShortcut"
        sequence: "Ctrl+E"
        autoRepeat: true
        // A window-wide shortcut: it must not reach under a page pushed on
        // top (the stack hides the pages below the one shown).
        enabled: page.visible
        onActivated: page.contextPanelOpen = !page.contextPanelOpen
    }

    Connections {
        target: page.conversations
        function onDeleteFailed(message) { SnackBars.showFailure(qsTr("delete the conversation"), message) }
    }

    HomeChatEvents {
        chat: page.chat
        onHandedOver: {
            input.clear()
            input.focusInput()
            scrollSoon.restart()
        }
        onAnswerProgressed: scrollNextTurn.restart()
        onAnswerEnded: focusNextTurn.restart()
        onSwitched: switchedSoon.restart()
    }

    // "Next turn": after the list has laid out what just changed.
    Timer {
        id: scrollNextTurn
        interval: 0
        onTriggered: messageList.scrollToEnd(true)
    }
    Timer {
        id: focusNextTurn
        interval: 0
        onTriggered: page.focusInput()
    }

    Timer {
        id: scrollSoon
        interval: 100
        onTriggered: messageList.scrollToEnd(true)
    }
    Timer {
        id: switchedSoon
        interval: 100
        onTriggered: {
            messageList.scrollToEnd(false)
            page.focusInput()
        }
    }

    // The start-up step runs once the first frame is up.
    Timer {
        running: true
        interval: 0
        onTriggered: {
            page.chat.initialize()
            page.focusInput()
        }
    }
    StackView.onActivated: focusInput()

    // Snack bars float above the input card rather than over it, while
    // this page is shown.
    Binding {
        target: SnackBars
        property: "bottomClearance"
        value: input.height
        when: page.visible
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        ChatSidebar {
            id: sidebar
            Layout.fillHeight: true
            // Bound, not left to the layout: it would keep a width the
            // sidebar's closing took away until the window is resized.
            Layout.preferredWidth: sidebar.implicitWidth
            Layout.maximumWidth: sidebar.implicitWidth
            open: page.sidebarOpen
            conversations: page.conversations.model
            loading: page.conversations.loading
            errorText: page.conversations.errorText
            selectedId: page.chat.currentConversationId
            onSelectRequested: conversationId => page.chat.switchToConversation(conversationId)
            onNewConversationRequested: {
                page.chat.newConversation()
                page.focusInput()
            }
            onDeleteRequested: (conversationId, title) => page.askToDelete(conversationId, title)
        }

        Item {
            id: columnArea
            Layout.fillWidth: true
            Layout.fillHeight: true

            ColumnLayout {
                objectName: "chatColumn"
                width: page.bothPanelsClosed ? Math.min(columnArea.width, 900) : columnArea.width
                height: columnArea.height
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 0

                ChatTopBar {
                    Layout.fillWidth: true
                    sidebarOpen: page.sidebarOpen
                    contextPanelOpen: page.contextPanelOpen
                    onSidebarToggled: page.sidebarOpen = !page.sidebarOpen
                    onContextPanelToggled: page.contextPanelOpen = !page.contextPanelOpen
                    onSettingsRequested: Navigator.push("/settings")
                }

                ChatEmptyState {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    visible: page.chat.messageCount === 0
                    contextMode: page.context.mode
                    onSourceToggled: virtualId => page.context.toggleSource(virtualId)
                    onBuildContextRequested: Navigator.push("/contextbuilder")
                    onFocusRequested: page.focusInput()
                }

                ChatMessageList {
                    id: messageList
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    visible: page.chat.messageCount > 0
                    model: page.chat.messages
                    onRegenerateRequested: page.chat.regenerateLastMessage()
                    onFocusRequested: page.focusInput()
                }

                ChatErrorBanner {
                    Layout.fillWidth: true
                    visible: page.chat.errorText.length > 0
                    errorText: page.chat.errorText
                    onRetryRequested: page.chat.retryLastMessage()
                    onFocusRequested: page.focusInput()
                }

                OfflineModeBanner {
                    Layout.fillWidth: true
                    online: page.connectivity.online
                    ollamaSelected: page.connectivity.ollamaSelected
                    onUseOllamaRequested: page.connectivity.selectOllama()
                }

                MCPStatsFooter {
                    objectName: "mcpStatsFooter"
                    Layout.fillWidth: true
                    visible: page.chat.messageCount >= 5
                    active: false
                }

                ChatInput {
                    id: input
                    Layout.fillWidth: true
                    streaming: page.chat.streaming
                    contextBuilding: false
                    onSendRequested: page.sendInput()
                    onStopRequested: page.chat.cancelStreaming()
                    // Typing while an answer is on its way stops it; the
                    // input's own clearing does not.
                    onEdited: text => { if (page.chat.streaming && text.length > 0) page.chat.cancelStreaming() }
                    onNewConversationRequested: {
                        page.chat.newConversation()
                        page.focusInput()
                    }
                }
            }
        }

        ContextPanel {
            objectName: "contextPanel"
            Layout.fillHeight: true
            open: page.contextPanelOpen
            onOpenContextBuilder: (sourceId, sourceName) => Navigator.push("/contextbuilder",
                                                                           {sourceId: sourceId, sourceName: sourceName})
        }
    }
}
