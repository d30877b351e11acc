import QtQuick
import "parts"

// The settings page at its end with the Delete All Data confirmation open.
SettingsScene {
    id: scene
    scrolledTo: 1

    Timer {
        running: true
        interval: 100
        onTriggered: scene.find(scene, "deleteAllDataButton").clicked()
    }
}
