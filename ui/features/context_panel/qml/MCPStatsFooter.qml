import QtQuick

// The home page's statistics footer. The context protocol's status is
// constant (inactive), so the footer has nothing to show and takes no room.
Item {
    property bool active: false

    implicitWidth: 0
    implicitHeight: 0
}
