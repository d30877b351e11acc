import QtQuick
import "parts"

// An answer arriving.
HomeScene {
    Component.onCompleted: {
        chat.startSending()
        chat.streamChunk("Start with the installer: the other two depend on")
    }
}
