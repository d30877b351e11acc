import QtQuick
import QtQuick.Controls
import Brevantis.Core
import Brevantis.Models

// The picker's menu of the four model services; chosen(service) names the
// service picked.
Popup {
    id: menu

    property string currentService
    signal chosen(string service)

    width: 320
    padding: Theme.spacingS
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent

    background: Rectangle {
        radius: Theme.radiusL
        color: Theme.surface
        border.color: Theme.border
    }

    contentItem: Column {
        spacing: Theme.spacingXs
        Repeater {
            model: ModelServices.ids
            ServiceMenuItem {
                required property string modelData
                objectName: "menuItem_" + modelData
                look: ModelServices.look(modelData)
                // qmllint disable unqualified
                // (the delegate reaches its menu by id, which Qt 6.4's linter cannot follow)
                current: modelData === menu.currentService
                onClicked: {
                    menu.close()
                    menu.chosen(modelData)
                }
                // qmllint enable unqualified
            }
        }
    }
}
