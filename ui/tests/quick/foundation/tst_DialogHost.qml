import QtQuick
import QtTest
import Brevantis
import BrevantisTesting

Item {
    width: 800
    height: 600

    DialogHost {
        id: dialog
    }

    CallLog {
        id: answers
    }

    TestCase {
        name: "DialogHost"
        when: windowShown

        function ask() {
            Dialogs.ask({title: "Delete Conversation?", text: "Are you sure?", confirmText: "Delete", destructive: true},
                        answer => answers.record("answer", [answer]))
            tryCompare(dialog, "opened", true)
        }

        function init() {
            answers.clear()
        }

        function test_buttonsAnswerTrueOrFalse_data() {
            return [{tag: "confirm", button: "confirmButton", answer: true},
                    {tag: "cancel", button: "cancelButton", answer: false}]
        }

        function test_buttonsAnswerTrueOrFalse(data) {
            ask()
            compare(dialog.title, "Delete Conversation?")
            mouseClick(findChild(dialog.footer, data.button))
            tryCompare(answers, "calls", ["answer"])
            compare(answers.argumentsOf("answer", 0)[0], data.answer)
            tryCompare(dialog, "visible", false)
        }

        // The question's text stands on the dialog's own opaque ground,
        // drawn without a shader the software renderer would leave out.
        function test_textHasAGroundOfItsOwn() {
            ask()
            compare(dialog.background.color, Theme.surface)
            compare(dialog.background.color.a, 1)
            verify(!dialog.background.layer.enabled)
            const text = findChild(dialog, "questionText")
            const corner = text.mapToItem(dialog.background, 0, 0)
            verify(dialog.background.contains(Qt.point(corner.x, corner.y)))
            verify(dialog.background.contains(Qt.point(corner.x + text.width, corner.y + text.height)))
            keyClick(Qt.Key_Escape)
            tryCompare(dialog, "visible", false)
        }

        function test_escapeAnswersNothing() {
            ask()
            keyClick(Qt.Key_Escape)
            tryCompare(answers, "calls", ["answer"])
            compare(answers.argumentsOf("answer", 0)[0], undefined)
        }

        function test_questionsWaitTheirTurn() {
            ask()
            Dialogs.ask({title: "Second?"}, answer => answers.record("second", [answer]))
            compare(dialog.title, "Delete Conversation?")
            mouseClick(findChild(dialog.footer, "confirmButton"))
            tryCompare(dialog, "title", "Second?")
            tryCompare(dialog, "opened", true)
            mouseClick(findChild(dialog.footer, "cancelButton"))
            tryCompare(answers, "calls", ["answer", "second"])
            compare(answers.argumentsOf("second", 0)[0], false)
        }
    }
}
