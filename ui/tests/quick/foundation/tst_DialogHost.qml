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
