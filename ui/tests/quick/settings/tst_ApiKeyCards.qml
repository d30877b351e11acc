import QtQuick
import QtQuick.Controls
import QtTest
import Brevantis
import BrevantisTesting

// The API-key cards over an in-memory key store and a key test the test
// answers: what is enabled, which status shows, save and delete, and that
// no error text carries the key.
Item {
    id: root
    width: 900
    height: 900

    TestServices { id: services }

    Component {
        id: cardComponent
        ApiKeySettingsCard { width: 700 }
    }

    DialogHost { id: dialog }
    SnackBarHost {}

    TestCase {
        name: "ApiKeyCards"
        when: windowShown

        function init() {
            services.reset()
            while (SnackBars.current.text !== undefined)
                SnackBars.finished()
        }

        function makeCard(service) {
            const view = createTemporaryObject(cardComponent, root, {service: service})
            tryCompare(view.card, "loading", false)
            return view
        }

        function type(view, text) {
            const field = findChild(view, "keyField")
            field.forceActiveFocus()
            field.selectAll()
            for (const c of text)
                keyClick(c)
        }

        function passTest(view) {
            const before = services.keyTests.count("test")
            mouseClick(findChild(view, "testButton"))
            tryVerify(() => services.keyTests.count("test") === before + 1)
            services.answerKeyTest(true)
            tryCompare(view.card, "status", ApiKeyCard.TestPassed)
        }

        function test_emptyCardOffersNothing() {
            const view = makeCard("claude")
            verify(!findChild(view, "testButton").enabled)
            verify(!findChild(view, "saveButton").enabled)
            verify(!findChild(view, "deleteButton").visible)
            verify(!findChild(view, "keyStatus").visible)
        }

        function test_storedKeyFillsTheFieldUntilEdited() {
            services.storeKey("claude", "sk-ant-stored")
            const view = makeCard("claude")
            const field = findChild(view, "keyField")
            compare(field.text, "sk-ant-stored")
            compare(field.echoMode, TextInput.Password)
            compare(view.card.status, ApiKeyCard.Configured)
            compare(view.card.statusText, "API key is configured and ready to use")
            verify(findChild(view, "deleteButton").visible)
            verify(findChild(view, "testButton").enabled)
            verify(!findChild(view, "saveButton").enabled)
            field.forceActiveFocus()
            field.cursorPosition = field.text.length
            keyClick(Qt.Key_X)
            compare(view.card.status, ApiKeyCard.NoStatus)
            verify(!findChild(view, "saveButton").enabled)
        }

        function test_statusFollowsTheTest_data() {
            return [{tag: "claude passes", service: "claude", answer: true, status: ApiKeyCard.TestPassed,
                     text: "Connection successful! You can now save this API key."},
                    {tag: "gemini passes", service: "gemini", answer: true, status: ApiKeyCard.TestPassed,
                     text: "Connection successful! API key is valid."},
                    {tag: "claude refused", service: "claude", answer: false, status: ApiKeyCard.TestFailed,
                     text: "Invalid API key or unable to connect to Claude. Check your API key at https://console.anthropic.com/settings/keys"},
                    {tag: "openai refused", service: "gpt", answer: false, status: ApiKeyCard.TestFailed,
                     text: "Invalid API key or unable to connect to OpenAI. Check your API key at https://platform.openai.com/api-keys"},
                    {tag: "no connection", service: "gemini", failure: "Host unreachable; key=AIzaSecret1 sent to https://x.test/v1?key=AIzaSecret1",
                     status: ApiKeyCard.TestFailed,
                     text: "Connection error: Host unreachable; key=[REDACTED] sent to https://x.test/v1. Check your internet connection and try again."}]
        }

        function test_statusFollowsTheTest(data) {
            const view = makeCard(data.service)
            type(view, "AIzaSecret1")
            mouseClick(findChild(view, "testButton"))
            tryCompare(services.keyTests, "calls", ["test"])
            compare(services.keyTests.argumentsOf("test", 0)[1], "AIzaSecret1")
            verify(view.card.testing)
            verify(!findChild(view, "testButton").enabled)
            compare(findChild(view, "testButton").text, "Testing...")
            if (data.failure !== undefined)
                services.failKeyTest(data.failure)
            else
                services.answerKeyTest(data.answer)
            tryCompare(view.card, "testing", false)
            compare(view.card.status, data.status)
            compare(view.card.statusText, data.text)
            compare(findChild(view, "saveButton").enabled, data.status === ApiKeyCard.TestPassed)
        }

        function test_editingAfterAPassedTestNeedsAnotherTest() {
            const view = makeCard("claude")
            type(view, "sk-ant-good")
            passTest(view)
            verify(findChild(view, "saveButton").enabled)
            findChild(view, "keyField").forceActiveFocus()
            keyClick(Qt.Key_Z)
            verify(!findChild(view, "saveButton").enabled)
            compare(view.card.status, ApiKeyCard.NoStatus)
        }

        function test_aResultForAChangedTextIsDropped() {
            const view = makeCard("claude")
            type(view, "sk-ant-one")
            mouseClick(findChild(view, "testButton"))
            tryCompare(services.keyTests, "calls", ["test"])
            findChild(view, "keyField").forceActiveFocus()
            keyClick(Qt.Key_Z)
            services.answerKeyTest(true)
            tryCompare(view.card, "testing", false)
            verify(!findChild(view, "saveButton").enabled)
        }

        function test_saveStoresTheTestedKey_data() {
            return [{tag: "claude", service: "claude", name: "claude", snack: "API key saved securely"},
                    {tag: "openai", service: "gpt", name: "openai", snack: "OpenAI API key saved successfully"}]
        }

        function test_saveStoresTheTestedKey(data) {
            const view = makeCard(data.service)
            type(view, "  sk-key-1 ")
            passTest(view)
            mouseClick(findChild(view, "saveButton"))
            tryVerify(() => SnackBars.current.text === data.snack)
            compare(services.storedKey(data.name), "sk-key-1")
            tryCompare(view.card, "keyStored", true)
            compare(findChild(view, "keyField").text, "  sk-key-1 ")
            compare(view.card.status, ApiKeyCard.TestPassed)
        }

        function test_failedSaveKeepsTheKeyOutOfTheMessage() {
            services.failKeyWrites = true
            const view = makeCard("claude")
            type(view, "sk-ant-secret")
            passTest(view)
            mouseClick(findChild(view, "saveButton"))
            tryVerify(() => SnackBars.current.text !== undefined)
            verify(SnackBars.current.text.startsWith("Failed to save API key: "))
            verify(SnackBars.current.text.indexOf("sk-ant-secret") < 0)
            compare(SnackBars.current.kind, SnackBars.Error)
            compare(services.storedKey("claude"), "")
        }

        function test_deleteAsksFirst_data() {
            return [{tag: "claude confirmed", service: "claude", name: "claude", confirm: true,
                     title: "Delete API Key", snack: "API key deleted"},
                    {tag: "openai confirmed", service: "gpt", name: "openai", confirm: true,
                     title: "Delete OpenAI API Key?", snack: "OpenAI API key deleted"},
                    {tag: "gemini cancelled", service: "gemini", name: "gemini", confirm: false,
                     title: "Delete API Key", snack: undefined}]
        }

        function test_deleteAsksFirst(data) {
            services.storeKey(data.name, "stored-key")
            const view = makeCard(data.service)
            mouseClick(findChild(view, "deleteButton"))
            tryCompare(dialog, "opened", true)
            compare(dialog.title, data.title)
            mouseClick(findChild(dialog.footer, data.confirm ? "confirmButton" : "cancelButton"))
            if (data.confirm) {
                tryVerify(() => SnackBars.current.text === data.snack)
                compare(services.storedKey(data.name), "")
                compare(findChild(view, "keyField").text, "")
                tryCompare(findChild(view, "deleteButton"), "visible", false)
                verify(!findChild(view, "keyStatus").visible)
            } else {
                tryCompare(dialog, "visible", false)
                compare(services.storedKey(data.name), "stored-key")
                compare(findChild(view, "keyField").text, "stored-key")
            }
        }

        function test_eyeAndClearButtons() {
            services.storeKey("claude", "sk-ant-stored")
            const view = makeCard("claude")
            const field = findChild(view, "keyField")
            const eye = findChild(view, "showKeyButton")
            compare(field.Accessible.name, "Claude API Key")
            compare(eye.Accessible.name, "Show API key")
            mouseClick(eye)
            compare(field.echoMode, TextInput.Normal)
            compare(eye.Accessible.name, "Hide API key")
            mouseClick(findChild(view, "clearKeyButton"))
            compare(field.text, "")
            verify(!findChild(view, "clearKeyButton").visible)
            verify(!findChild(view, "keyStatus").visible)
            verify(!findChild(view, "testButton").enabled)
        }
    }
}
