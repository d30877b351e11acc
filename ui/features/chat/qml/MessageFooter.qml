import QtQuick
import Brevantis.Core

// Under a bubble: the writer's avatar and name, the time and, for an answer
// with a token count, the count.
Row {
    id: footer

    property bool isUser: false
    property string authorLabel
    property string avatarIcon
    property color avatarColor: Theme.accent
    property string timeText
    property int tokenCount: -1

    spacing: 6

    Rectangle {
        width: 20
        height: 20
        radius: 10
        color: Qt.rgba(footer.avatarColor.r, footer.avatarColor.g, footer.avatarColor.b, 0.15)
        anchors.verticalCenter: parent.verticalCenter
        Icon {
            anchors.centerIn: parent
            name: footer.avatarIcon
            size: 13
            color: footer.avatarColor
        }
    }

    Repeater {
        model: {
            const parts = [footer.authorLabel, "·", footer.timeText]
            if (!footer.isUser && footer.tokenCount >= 0)
                parts.push("·")
            return parts
        }
        delegate: Text {
            required property string modelData
            text: modelData
            color: Theme.textSecondary
            font.family: Theme.textFamily
            font.pixelSize: Theme.labelSmall
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    Icon {
        visible: !footer.isUser && footer.tokenCount >= 0
        name: "toll"
        size: 13
        anchors.verticalCenter: parent.verticalCenter
    }
    Text {
        objectName: "tokenCount"
        visible: !footer.isUser && footer.tokenCount >= 0
        text: footer.tokenCount
        color: Theme.textSecondary
        font.family: Theme.textFamily
        font.pixelSize: Theme.labelSmall
        anchors.verticalCenter: parent.verticalCenter
    }
}
