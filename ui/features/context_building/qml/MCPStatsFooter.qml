import QtQuick
import Brevantis

// Stand-in for the chat's statistics footer.
Rectangle {
    property bool mcpActive: false

    implicitHeight: 32
    color: Theme.surfaceVariant
}
