import QtQuick
import Brevantis.ContextPanel
import Brevantis.Core

// The session's figures of the intelligent context mode: the tokens saved
// and the messages sent, with a note on how the savings come about once
// there are any.
Rectangle {
    id: stats

    property int tokensSaved: 0
    // Counted by the caller but not shown.
    property int contextRegistrations: 0
    property int messageCount: 0

    implicitWidth: 480
    implicitHeight: content.implicitHeight + 2 * Theme.spacingM
    radius: 12
    color: Theme.surface
    border.width: 1
    border.color: Theme.border

    Column {
        id: content
        x: Theme.spacingM
        y: Theme.spacingM
        width: stats.width - 2 * Theme.spacingM
        spacing: Theme.spacingM

        Row {
            spacing: Theme.spacingS
            Icon { name: "bolt"; size: 22; color: Theme.accent; anchors.verticalCenter: parent.verticalCenter }
            Text {
                text: "Intelligent Context Mode"
                color: Theme.textPrimary
                font.family: Theme.textFamily
                font.pixelSize: Theme.displaySmall
                font.weight: Theme.displayMediumWeight
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        Text {
            width: parent.width
            wrapMode: Text.WordWrap
            text: "Using Model Context Protocol (MCP) to optimize context routing"
            color: Theme.textSecondary
            font.family: Theme.textFamily
            font.pixelSize: Theme.bodySmall
        }
        Row {
            width: parent.width
            spacing: Theme.spacingS
            MCPStatCard {
                objectName: "tokensSavedCard"
                width: (parent.width - parent.spacing) / 2
                icon: "savings"
                tint: Theme.success
                value: ContextPanelRules.formatTokenCount(stats.tokensSaved)
                label: "Tokens Saved"
                note: stats.tokensSaved >= 1 ? "70% reduction" : ""
            }
            MCPStatCard {
                objectName: "messagesCard"
                width: (parent.width - parent.spacing) / 2
                icon: "forum"
                tint: Theme.accent
                value: String(stats.messageCount)
                label: "Messages"
            }
        }
        Rectangle {
            objectName: "savingsInfo"
            visible: stats.tokensSaved >= 1
            width: parent.width
            height: info.implicitHeight + 2 * Theme.spacingS
            radius: Theme.radiusM
            color: Theme.successGround
            Row {
                id: info
                x: Theme.spacingS
                y: Theme.spacingS
                width: parent.width - 2 * Theme.spacingS
                spacing: Theme.spacingS
                Icon { id: infoIcon; name: "info"; size: 18; color: Theme.success }
                Text {
                    width: parent.width - infoIcon.width - parent.spacing
                    wrapMode: Text.WordWrap
                    text: "MCP registers context once, then references it dynamically - reducing redundant token usage by 60-80%."
                    color: Theme.textPrimary
                    font.family: Theme.textFamily
                    font.pixelSize: Theme.bodySmall
                }
            }
        }
    }
}
