pragma Singleton
import QtQuick

// How the model picker and the model dialog show each model service: names,
// badges, icons (Material icon names) and the services' own colours.
QtObject {
    // The picker's menu order.
    readonly property var services: ["ollama", "claude", "gemini", "gpt"]

    readonly property color localBadge: "#4CAF50"
    readonly property color cloudBadge: "#7DD3FC"

    readonly property var picker: ({
        ollama: {menuName: "Ollama", badge: "LOCAL", triggerName: "Ollama", icon: "computer", accent: "#4CAF50",
                 tagLine: "Private models on this computer"},
        claude: {menuName: "Claude", badge: "CLOUD", triggerName: "Claude", icon: "cloud", accent: "#D4A373",
                 tagLine: "Careful writing and coding help"},
        gemini: {menuName: "Gemini", badge: "CLOUD", triggerName: "Gemini", icon: "stars", accent: "#4285F4",
                 tagLine: "From the Pages of Google"},
        gpt: {menuName: "ChatGPT", badge: "CLOUD", triggerName: "GPT", icon: "auto_awesome", accent: "#10A37F",
              tagLine: "Fast answers for everyday tasks"}
    })

    // The model dialog's header.
    readonly property var dialog: ({
        gpt: {name: "GPT", icon: "psychology", accent: "#10B981"},
        claude: {name: "Claude", icon: "auto_awesome", accent: "#9333EA"},
        gemini: {name: "Gemini", icon: "stars", accent: "#6366F1"},
        ollama: {name: "Ollama", icon: "memory", accent: "#F97316"}
    })

    // A service colour as text: deepened on the light ground, where the
    // pale colours of the table would not read.
    function ink(colour, dark) {
        return dark ? colour : Qt.darker(colour, 1.5)
    }

    function tint(colour, opacity) {
        return Qt.rgba(colour.r, colour.g, colour.b, opacity)
    }
}
