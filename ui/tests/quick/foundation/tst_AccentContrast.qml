import QtQuick
import QtQuick.Controls
import QtTest
import Brevantis

// Text in the accent's hue reads on the grounds it is drawn on, in both
// themes: a contrast of 4.5:1 at least, computed from the colours the
// buttons hold.
Item {
    id: root
    width: 600
    height: 400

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
    }

    TestCase {
        name: "AccentContrast"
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
