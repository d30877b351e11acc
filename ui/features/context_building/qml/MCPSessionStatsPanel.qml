import QtQuick
import Brevantis

// Stand-in for the session statistics panel.
Rectangle {
    property int tokensSaved: 0
    property int tokensUsed: 0
    property int messageCount: 0

    implicitHeight: 120
    radius: 12
    color: Theme.surface
    border.color: Theme.border
    Text {
        anchors.centerIn: parent
        text: "Intelligent Context Mode"
        color: Theme.textPrimary
        font.family: Theme.textFamily
    }
}
