import QtQuick
import "parts"

// Chatting with both panels open.
HomeScene {
    Component.onCompleted: chat.addMessage("assistant", "Start with the installer: the other two depend on a build "
                                           + "that people can install.")
}
