import QtQuick
import "parts"

// The settings page at its end: Delete All Data and the version.
SettingsScene { scrolledTo: 1 }
