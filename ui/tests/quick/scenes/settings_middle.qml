import QtQuick
import "parts"

// The settings page halfway: statistics, the context protocol, the services.
SettingsScene { scrolledTo: 0.5 }
