import QtQuick
import "parts"

// The settings page at its top: the API-key cards.
SettingsScene {}
