import QtQuick
import Brevantis.Chat
import Brevantis.Core

// In place of the message list while the conversation is empty: a greeting
// and three shortcuts: global context, anonymous mode, building a context.
// The mode chips mark the current context mode.
Flickable {
    id: empty
    objectName: "chatEmptyState"

    property string contextMode    // "global", "anonymous" or "none"

    signal sourceToggled(string virtualId)
    signal buildContextRequested
    signal focusRequested

    // The room above the chips, narrowed where the column is short (a 1000
    // by 700 window with both side panels open, the chips on three rows),
    // so that the last chip shows whole.
    readonly property real headHeight: badge.height + Theme.spacingXl + title.implicitHeight + Theme.spacingM
                                       + subtitle.implicitHeight
    readonly property real chipGap: height - 2 * Theme.spacingXl - headHeight - chips.implicitHeight >= 64
                                    ? 64 : Theme.spacingL

    contentHeight: Math.max(height, column.implicitHeight + 2 * Theme.spacingXl)
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    Column {
        id: column
        width: empty.width - 2 * Theme.spacingXl
        x: Theme.spacingXl
        y: Math.max(Theme.spacingXl, (empty.height - implicitHeight) / 2)

        Rectangle {
            id: badge
            anchors.horizontalCenter: parent.horizontalCenter
            width: 96
            height: 96
            radius: 48
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.22) }
                GradientStop { position: 1; color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.06) }
            }
            Icon {
                anchors.centerIn: parent
                name: "chat_bubble_outline"
                size: 48
                color: Theme.accent
            }
        }
        Item { width: 1; height: Theme.spacingXl }
        Text {
            id: title
            objectName: "emptyStateTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Start a conversation")
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            color: Theme.textPrimary
            font.family: Theme.displayFamily
            font.pixelSize: Theme.displayLarge
            font.weight: Font.Bold
        }
        Item { width: 1; height: Theme.spacingM }
        Text {
            id: subtitle
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTr("Your AI assistant is ready to help")
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            color: Theme.textSecondary
            font.family: Theme.textFamily
            font.pixelSize: Theme.bodyLarge
        }
        Item { width: 1; height: empty.chipGap }
        CentredFlow {
            id: chips
            width: parent.width
            spacing: Theme.spacingM

            SuggestionChip {
                objectName: "globalContextChip"
                iconName: "public"
                text: qsTr("Global Context")
                selected: empty.contextMode === "global"
                onTapped: {
                    empty.sourceToggled("virtual-global-context")
                    empty.focusRequested()
                }
            }
            SuggestionChip {
                objectName: "anonymousModeChip"
                iconName: "privacy_tip"
                text: qsTr("Anonymous Mode")
                selected: empty.contextMode === "anonymous"
                onTapped: {
                    empty.sourceToggled("virtual-anonymous-mode")
                    empty.focusRequested()
                }
            }
            SuggestionChip {
                objectName: "createContextChip"
                iconName: "add_circle_outline"
                text: qsTr("Create new context")
                onTapped: empty.buildContextRequested()
            }
        }
    }
}
