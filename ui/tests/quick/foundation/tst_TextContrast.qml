import QtQuick
import QtQuick.Controls
import QtTest
import Brevantis

// Every text colour reads on the ground it is drawn on, in both themes: a
// contrast of 4.5:1 at least, computed from the colours the items hold.
// The exceptions are the colours prescribed for what they mean: the amber
// of a lock that did not fit, the green of a lock, and a message footer's
// 70 % opacity; each is named and kept as it is.
Item {
    id: root
    width: 600
    height: 800

    Column {
        width: 400

        DialogFooter {
            DialogTextButton {
                id: cancelButton
                text: "Cancel"
            }
        }
        PanelButton {
            id: buildButton
            width: 400
            text: "Build Context"
        }
        IconTextButton {
            id: checkAgainButton
            text: "Check Again"
        }
        Repeater {
            id: triggers
            model: ModelServices.ids
            ServiceTrigger {
                required property string modelData
                look: ModelServices.look(modelData)
            }
        }
        Repeater {
            id: menuItems
            model: ["ollama", "claude"]
            ServiceMenuItem {
                required property string modelData
                width: 400
                hoverEnabled: true
                look: ModelServices.look(modelData)
            }
        }
        Badge {
            id: cloudBadge
            text: "CLOUD"
            tint: Theme.cloudService
        }
        Badge {
            id: defaultBadge
            text: "DEFAULT"
        }
        MCPStatCard {
            id: statCard
            width: 200
            tint: Theme.success
            value: "12"
            label: "Tokens Saved"
            note: "70% reduction"
        }
    }

    TestCase {
        name: "TextContrast"
        when: windowShown

        // Relative luminance and contrast ratio as the accessibility
        // guidelines define them.
        function luminance(colour) {
            const linear = c => c <= 0.03928 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4)
            return 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b)
        }

        function contrast(a, b) {
            const la = luminance(a)
            const lb = luminance(b)
            return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05)
        }

        function cleanup() {
            Theme.dark = false
            for (let i = 0; i < menuItems.count; ++i)
                menuItems.itemAt(i).current = false
        }

        function test_accentTextReads_data() {
            const cases = []
            for (const dark of [false, true]) {
                const theme = dark ? "dark" : "light"
                cases.push(
                    {tag: theme + ": a dialog's text button", dark: dark, text: () => cancelButton.contentItem.color,
                     grounds: ["surface"]},
                    {tag: theme + ": the context panel's outlined button", dark: dark, text: () => buildButton.inkColor,
                     grounds: ["surface", "surfaceVariant"]},
                    {tag: theme + ": an outlined button of the set-up wizard", dark: dark,
                     text: () => checkAgainButton.ink, grounds: ["surface"]},
                    {tag: theme + ": accent text on every ground", dark: dark, text: () => Theme.accentText,
                     grounds: ["surface", "background", "surfaceVariant"]})
            }
            return cases
        }

        // Each text colour of the theme on each ground it is drawn on.
        function test_themeTextColoursRead_data() {
            const pairs = [
                ["textPrimary", ["background", "surface", "surfaceVariant"]],
                ["textSecondary", ["background", "surface", "surfaceVariant"]],
                ["accentText", ["background", "surface", "surfaceVariant"]],
                ["errorText", ["errorGround", "surface"]],
                ["successText", ["successGround", "surface"]],
                ["warningText", ["warningGround"]],
                // The user's bubble and the send button, from end to end.
                ["textOnAccent", ["accentGradientStart", "accentGradientEnd"]],
                // Snack bars and filled buttons.
                ["textOnFilledButton", ["filledButton", "error", "successFill"]],
                // A muted percentage, an inactive M or S.
                ["mixerMutedText", ["surfaceVariant", "mixerButtonGround"]],
                // The letter of an active M or S.
                ["textOnMixerButton", ["mixerMuted", "mixerOverflow"]],
            ]
            const cases = []
            for (const dark of [false, true]) {
                for (const [text, grounds] of pairs)
                    cases.push({tag: (dark ? "dark: " : "light: ") + text, dark: dark, text: text, grounds: grounds})
            }
            return cases
        }

        function test_themeTextColoursRead(data) {
            Theme.dark = data.dark
            for (const ground of data.grounds) {
                const ratio = contrast(Theme[data.text], Theme[ground])
                verify(ratio >= 4.5, data.text + " on " + ground + ": " + ratio.toFixed(2) + ":1")
            }
        }

        // Texts whose colour is derived from another (a service's colour, a
        // tint), read from the items on the grounds they lay under them.
        function test_derivedTextColoursRead_data() {
            const cases = []
            for (const dark of [false, true]) {
                const theme = dark ? "dark: " : "light: "
                for (let i = 0; i < 4; ++i) {
                    cases.push({tag: theme + "picker label " + i, dark: dark,
                                text: () => triggers.itemAt(i).ink,
                                ground: () => ModelServiceLooks.tinted(Theme.surface, triggers.itemAt(i).accent, 0.2)})
                }
                for (let i = 0; i < 2; ++i) {
                    for (const state of ["plain", "hovered", "current"]) {
                        cases.push({tag: theme + "menu badge " + i + " " + state, dark: dark, state: state, item: i,
                                    text: () => findChild(menuItems.itemAt(i), "serviceBadge").color,
                                    ground: () => menuItems.itemAt(i).badgeGround})
                    }
                }
                cases.push({tag: theme + "cloud badge", dark: dark, text: () => findChild(cloudBadge, "badgeText").color,
                            ground: () => Qt.tint(Theme.surface, cloudBadge.color)},
                           {tag: theme + "default badge", dark: dark,
                            text: () => findChild(defaultBadge, "badgeText").color,
                            ground: () => Qt.tint(Theme.surface, defaultBadge.color)},
                           {tag: theme + "statistics note", dark: dark, text: () => findChild(statCard, "statNote").color,
                            ground: () => Theme.surfaceVariant})
            }
            return cases
        }

        function test_derivedTextColoursRead(data) {
            Theme.dark = data.dark
            if (data.state !== undefined) {
                const item = menuItems.itemAt(data.item)
                item.current = data.state === "current"
                if (data.state === "hovered")
                    mouseMove(item, item.width / 2, item.height / 2)
                else
                    mouseMove(root, root.width - 1, root.height - 1)
                tryCompare(item, "hovered", data.state === "hovered")
            }
            const ratio = contrast(data.text(), data.ground())
            verify(ratio >= 4.5, ratio.toFixed(2) + ":1")
        }

        // The colours prescribed for their meaning, kept whatever their
        // contrast: the amber of an overflowed lock (its percentage), the
        // green of a lock (the locked percentage: shade 700 of the light
        // theme's green, 300 of the dark's) and the 70 % opacity of a
        // message footer while the pointer is elsewhere.
        function test_prescribedColoursAreKept_data() {
            return [
                {tag: "light: overflow amber", dark: false, text: "mixerOverflow", colour: "#FFC107"},
                {tag: "dark: overflow amber", dark: true, text: "mixerOverflow", colour: "#FFC107"},
                {tag: "light: lock green", dark: false, text: "mixerLockedText", colour: "#388E3C"},
                {tag: "dark: lock green", dark: true, text: "mixerLockedText", colour: "#81C784"},
            ]
        }

        function test_prescribedColoursAreKept(data) {
            Theme.dark = data.dark
            verify(Qt.colorEqual(Theme[data.text], data.colour), Theme[data.text] + " is " + data.colour)
        }

        function test_accentTextReads(data) {
            Theme.dark = data.dark
            const text = data.text()
            verify(Qt.colorEqual(text, Theme.accentText), "drawn in the accent's text shade: " + text)
            for (const ground of data.grounds) {
                const ratio = contrast(text, Theme[ground])
                verify(ratio >= 4.5, ground + ": " + ratio.toFixed(2) + ":1")
            }
        }
    }
}
