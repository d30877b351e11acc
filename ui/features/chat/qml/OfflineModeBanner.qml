import QtQuick
import Brevantis.Core

// Above the input while the computer is offline and a hosted service is
// selected: offers the local Ollama server instead. Takes no room
// otherwise, also before the first connectivity result.
Item {
    id: banner
    objectName: "offlineModeBanner"

    // undefined until the first connectivity result (or when it failed).
    property var online
    property bool ollamaSelected: false

    signal useOllamaRequested

    readonly property bool showing: online === false && !ollamaSelected

    visible: showing
    implicitHeight: showing ? box.implicitHeight + Theme.spacingS : 0

    NoticeBox {
        id: box
        // As wide as the error banner and the input card below.
        x: Theme.spacingXl
        width: banner.width - 2 * Theme.spacingXl
        tone: NoticeBox.Warning
        iconName: "cloud_off"
        title: qsTr("No Internet Connection")
        text: qsTr("You're currently offline. Switch to Ollama to continue working locally.")
        textSize: Theme.bodySmall
        border.width: 1.5
        border.color: Theme.warning

        IconButton {
            objectName: "useOllamaButton"
            flat: true
            text: qsTr("Use Ollama")
            iconName: "memory"
            contentColor: Theme.warningText
            onClicked: banner.useOllamaRequested()
        }
    }
}
