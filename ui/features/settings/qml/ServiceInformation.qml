import QtQuick
import Brevantis.Core
import Brevantis.Settings

// The four model services described, one card each.
Column {
    spacing: Theme.spacingM

    InfoCard {
        width: parent.width
        iconName: "computer"
        title: "Ollama"
        badge: qsTr("LOCAL")
        tint: Theme.success
        description: qsTr("Local AI models running on your machine. No API key required. Requires Ollama to be "
                          + "installed and running.")
    }
    InfoCard {
        width: parent.width
        iconName: "cloud"
        title: "Claude"
        badge: qsTr("CLOUD")
        tint: Theme.cloudService
        description: qsTr("Anthropic's Claude models. Requires an API key from %1. Supports streaming responses "
                          + "and advanced reasoning.").arg(Settings.claudeKeyPage)
    }
    InfoCard {
        width: parent.width
        iconName: "cloud"
        title: "Gemini"
        badge: qsTr("CLOUD")
        tint: Theme.cloudService
        description: qsTr("Google's Gemini models. Requires an API key from %1. Fast inference with multimodal "
                          + "capabilities and competitive pricing.").arg(Settings.geminiHost)
    }
    InfoCard {
        width: parent.width
        iconName: "cloud"
        title: "OpenAI"
        badge: qsTr("CLOUD")
        tint: Theme.cloudService
        description: qsTr("OpenAI's GPT models including GPT-4. Requires an API key from %1. Industry-leading "
                          + "models with broad capabilities.").arg(Settings.openAiKeyPage)
    }
}
