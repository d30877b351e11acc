import QtQuick
import QtQuick.Controls
import Brevantis
import BrevantisTesting

// The API-key dialog asking for a Claude key.
Page {
    background: Rectangle { color: Theme.background }

    ModelFakes {}

    ApiKeyDialog {
        id: dialog
    }

    Component.onCompleted: dialog.ask("Claude API key not configured.\n\nGet your API key from:\n"
                                      + "https://console.anthropic.com/settings/keys\n\nThen add it in Settings.")
}
