import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brevantis.Core
import Brevantis.Models

// One service in the picker's menu: its icon on a tile of its colour, the
// name with its badge, the tag-line, and a check mark when current.
ItemDelegate {
    id: item

    property var look
    property bool current: false
    readonly property color accent: look.colour
    readonly property color badgeColour: look.hosted ? ModelServiceLooks.cloudBadge : ModelServiceLooks.localBadge
    readonly property color rowGround: current ? ModelServiceLooks.tint(Theme.accent, 0.12)
                                               : hovered ? Theme.surfaceVariant : "transparent"
    // The badge's tint over the row's ground, itself over the menu's.
    readonly property color badgeGround: ModelServiceLooks.tinted(Qt.tint(Theme.surface, rowGround), badgeColour, 0.18)

    width: parent ? parent.width : implicitWidth
    padding: Theme.spacingS
    leftPadding: Theme.spacingM
    rightPadding: Theme.spacingM
    Accessible.name: look.menuName

    background: Rectangle {
        radius: Theme.radiusM
        color: item.rowGround
    }

    contentItem: RowLayout {
        spacing: Theme.spacingM

        Rectangle {
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            radius: Theme.radiusM
            color: item.accent
            Icon {
                anchors.centerIn: parent
                name: item.look.icon
                size: 20
                color: Theme.textOnAccent
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            RowLayout {
                spacing: Theme.spacingS
                Label {
                    text: item.look.menuName
                    color: Theme.textPrimary
                    font.pixelSize: Theme.bodyLarge
                    font.weight: Font.DemiBold
                }
                Label {
                    text: item.look.hosted ? "CLOUD" : "LOCAL"
                    objectName: "serviceBadge"
                    color: ModelServiceLooks.ink(item.badgeColour, item.badgeGround)
                    font.pixelSize: Theme.labelSmall
                    font.weight: Font.Bold
                    leftPadding: 6
                    rightPadding: 6
                    topPadding: 2
                    bottomPadding: 2
                    background: Rectangle {
                        radius: Theme.radiusS
                        color: item.badgeGround
                    }
                }
            }
            Label {
                Layout.fillWidth: true
                text: item.look.tagLine
                elide: Text.ElideRight
                color: Theme.textSecondary
                font.pixelSize: Theme.bodySmall
            }
        }
        Icon {
            objectName: "currentMark"
            visible: item.current
            name: "check"
            color: Theme.accent
        }
    }
}
