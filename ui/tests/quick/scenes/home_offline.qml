import QtQuick
import "parts"

// Offline with a hosted service selected: the offline banner.
HomeScene {
    online: false
    ollamaSelected: false
}
