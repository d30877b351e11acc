import QtQuick
import QtQuick.Controls
import Brevantis.Chat
import Brevantis.Core

// The conversation list at the left of the home page: "New Conversation",
// then every stored conversation, the open one marked. Slides open and
// closed (240 wide, 250 ms) keeping its left edge; the owner keeps the flag
// and answers the signals.
Item {
    id: sidebar
    objectName: "chatSidebar"

    property bool open: false
    property var conversations     // model with the roles conversationId and title
    property bool loading: false
    property string errorText
    property string selectedId

    signal selectRequested(string conversationId)
    signal newConversationRequested
    signal deleteRequested(string conversationId, string title)

    readonly property int fullWidth: 240
    readonly property int count: conversations ? conversations.count : 0

    implicitWidth: open ? fullWidth : 0
    clip: true

    Behavior on implicitWidth {
        NumberAnimation {
            duration: 250
            easing.type: sidebar.open ? Easing.OutCubic : Easing.InCubic
        }
    }

    Rectangle {
        objectName: "sidebarContent"
        width: sidebar.fullWidth
        height: sidebar.height
        // Closed is nothing: not drawn, not clickable, whatever the clip does.
        visible: sidebar.width > 0
        color: Theme.surface

        Rectangle {
            anchors.right: parent.right
            width: 1
            height: parent.height
            color: Theme.border
        }

        SidebarHeader {
            id: header
            width: parent.width - 1
            onNewConversationRequested: sidebar.newConversationRequested()
        }

        BusyIndicator {
            objectName: "conversationsLoading"
            anchors.centerIn: listArea
            visible: sidebar.loading
            running: visible
        }

        SidebarMessage {
            objectName: "conversationsError"
            anchors.fill: listArea
            visible: !sidebar.loading && sidebar.errorText.length > 0
            text: qsTr("Error loading conversations")
        }

        SidebarMessage {
            objectName: "conversationsEmpty"
            anchors.fill: listArea
            visible: !sidebar.loading && sidebar.errorText.length === 0 && sidebar.count === 0
            text: qsTr("No conversations yet.\nClick \"New Conversation\" to start!")
        }

        Item {
            id: listArea
            anchors.top: header.bottom
            anchors.bottom: parent.bottom
            width: parent.width - 1
        }

        ListView {
            id: list
            objectName: "conversationList"
            anchors.fill: listArea
            visible: !sidebar.loading && sidebar.errorText.length === 0 && sidebar.count > 0
            model: sidebar.conversations
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            // qmllint disable unqualified
            // (a delegate may use its document's ids; Qt 6.4's linter cannot see it)
            delegate: ConversationItem {
                required property string conversationId
                required property string title
                width: ListView.view.width
                text: title
                selected: conversationId === sidebar.selectedId
                onTapped: sidebar.selectRequested(conversationId)
                onDeleteRequested: sidebar.deleteRequested(conversationId, title)
            }
            // qmllint enable unqualified
        }
    }
}
