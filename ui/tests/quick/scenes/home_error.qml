import QtQuick
import "parts"

// The chat failed; the error banner offers Retry.
HomeScene {
    Component.onCompleted: chat.fail("The Claude service did not answer (status 529, overloaded). Try again in a moment.")
}
