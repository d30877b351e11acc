import QtQuick
import QtTest
import Brevantis

Item {
    width: 800
    height: 600

    SnackBarHost {
        id: host
    }

    TestCase {
        name: "SnackBarHost"
        when: windowShown

        function shownText() {
            const bar = findChild(host, "snackBar")
            return bar.visible ? findChild(host, "snackText").text : ""
        }

        function cleanup() {
            while (SnackBars.queued > 0)
                SnackBars.finished()
        }

        function test_showsOneAtATimeInOrder() {
            SnackBars.show("Message copied to clipboard", SnackBars.Success, 60000)
            SnackBars.showFailure("delete conversation", "disk full")
            compare(shownText(), "Message copied to clipboard")
            SnackBars.finished()
            compare(shownText(), "Failed to delete conversation: disk full")
            compare(SnackBars.current.kind, SnackBars.Error)
            SnackBars.finished()
            compare(shownText(), "")
        }

        function test_screenReadersReadTheShownText() {
            SnackBars.show("API key saved securely", SnackBars.Success, 60000)
            compare(findChild(host, "snackBar").Accessible.name, "API key saved securely")
        }

        // A text with a mark of its own ("✅ ...") shows one mark: the bar
        // draws no icon beside it. A plain text keeps the icon.
        function test_aTextWithItsOwnMarkShowsNoIcon_data() {
            return [
                {tag: "marked success", text: "✅ Summaries generated!", kind: SnackBars.Success, icon: false},
                {tag: "plain success", text: "Preset saved", kind: SnackBars.Success, icon: true},
                {tag: "marked error", text: "❌ Error: timed out", kind: SnackBars.Error, icon: false},
                {tag: "plain error", text: "Failed to delete conversation: disk full", kind: SnackBars.Error,
                 icon: true},
                {tag: "quoted name", text: "\"Notes\" saved", kind: SnackBars.Success, icon: true},
            ]
        }

        function test_aTextWithItsOwnMarkShowsNoIcon(data) {
            SnackBars.show(data.text, data.kind, 60000)
            compare(shownText(), data.text)
            compare(findChild(host, "snackIcon").visible, data.icon)
        }

        function test_eachGoesAwayAfterItsDuration() {
            SnackBars.show("first", SnackBars.Info, 20)
            SnackBars.show("second", SnackBars.Info, 60000)
            tryVerify(() => shownText() === "second")
        }

        function test_tapClosesTheSnack() {
            SnackBars.show("tap me", SnackBars.Info, 60000)
            mouseClick(findChild(host, "snackBar"))
            compare(SnackBars.queued, 0)
        }
    }
}
