import QtQuick
import Brevantis
import BrevantisTesting
import "parts"

// Offline with a hosted service selected: the offline banner, and the
// hosted service in the picker.
HomeScene {
    online: false
    ollamaSelected: false

    ModelFakes {
        id: fakes
    }

    Component.onCompleted: {
        fakes.storeKey("claude", "sk-scene")
        ModelSelection.chooseService("claude")
    }
}
