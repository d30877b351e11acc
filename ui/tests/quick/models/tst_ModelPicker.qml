import QtQuick
import QtQuick.Controls
import QtTest
import Brevantis
import BrevantisTesting

Item {
    width: 1000
    height: 700

    ModelFakes {
        id: fakes
    }

    ModelPicker {
        id: picker
        x: 20
        y: 20
    }

    // A second picker on screen, as the home page's lies under the
    // context builder's.
    ModelPicker {
        id: otherPicker
        x: 20
        y: 140
    }

    Component {
        id: givenWidth
        ModelPicker {
            y: 80
        }
    }

    TestCase {
        id: test
        name: "ModelPicker"
        when: windowShown

        readonly property var trigger: findChild(picker, "serviceTrigger")
        readonly property var menu: findChild(picker, "serviceMenu")
        readonly property var keyDialog: findChild(picker, "apiKeyDialog")
        readonly property var wizard: findChild(picker, "ollamaSetupWizard")

        function init() {
            fakes.reset()
            selected("service", "ollama")
        }

        function cleanup() {
            const popups = [menu, keyDialog, wizard, findChild(picker, "modelSelectionDialog"),
                            findChild(otherPicker, "apiKeyDialog"), findChild(otherPicker, "ollamaSetupWizard")]
            popups.forEach(popup => popup.close())
            tryVerify(() => popups.every(popup => !popup.visible))
        }

        function selected(field, value) {
            tryVerify(() => ModelSelection[field] === value, 5000, field + " becomes " + value)
        }

        function choose(service, inPicker) {
            const chosenIn = inPicker || picker
            const menu = findChild(chosenIn, "serviceMenu")
            mouseClick(findChild(chosenIn, "serviceTrigger"))
            tryCompare(menu, "opened", true)
            mouseClick(findChild(menu.contentItem, "menuItem_" + service))
        }

        function test_triggerShowsServiceAndShortModel() {
            compare(findChild(trigger, "triggerName").text, "OLLAMA")
            compare(findChild(picker, "shortModelName").text, "LLAMA3")
            compare(trigger.Accessible.name, "Select AI provider. Current: OLLAMA")
            compare(findChild(picker, "modelChip").Accessible.name, "Select model. Current: LLAMA3")
        }

        function test_triggerTogglesTheMenu() {
            compare(findChild(trigger, "menuArrow").name, "keyboard_arrow_down")
            mouseClick(trigger)
            tryCompare(menu, "opened", true)
            compare(findChild(trigger, "menuArrow").name, "keyboard_arrow_up")
            verify(findChild(menu.contentItem, "menuItem_ollama").current)
            verify(!findChild(menu.contentItem, "menuItem_claude").current)
            mouseClick(trigger)
            tryCompare(menu, "visible", false)
            compare(findChild(trigger, "menuArrow").name, "keyboard_arrow_down")
        }

        function test_hostedServiceWithStoredKeySwitchesAtOnce_data() {
            return [{tag: "claude", model: "claude-haiku-4-5-20251001", trigger: "CLAUDE", short: "Haiku 4.5"},
                    {tag: "gemini", model: "gemini-2.5-flash", trigger: "GEMINI", short: "Gemini 2.5 Flash"},
                    {tag: "gpt", model: "gpt-5-mini", trigger: "GPT", short: "GPT-5 mini"}]
        }

        function test_hostedServiceWithStoredKeySwitchesAtOnce(data) {
            fakes.storeKey(data.tag, "sk-stored")
            choose(data.tag)
            selected("model", data.model)
            compare(ModelSelection.service, data.tag)
            compare(findChild(trigger, "triggerName").text, data.trigger)
            compare(findChild(picker, "shortModelName").text, data.short)
            verify(!keyDialog.visible)
        }

        function test_missingKeyAsksThenStoresTrimmedAndSelects() {
            choose("claude")
            tryCompare(keyDialog, "opened", true)
            compare(findChild(keyDialog, "apiKeyPageLink").text, "https://console.anthropic.com/settings/keys")
            const field = findChild(keyDialog, "apiKeyField")
            compare(field.echoMode, TextInput.Password)
            tryCompare(field, "activeFocus", true)
            compare(ModelSelection.service, "ollama")
            keyClick(Qt.Key_Space)
            for (const c of "sk-secret-42")
                keyClick(c)
            mouseClick(findChild(keyDialog, "saveKeyButton"))
            selected("service", "claude")
            compare(fakes.storedKey("claude"), "sk-secret-42")
            compare(ModelSelection.model, "claude-haiku-4-5-20251001")
            verify(!fakes.consoleLines().some(line => line.includes("sk-secret-42")))
        }

        function test_blankKeyIsRefusedAndTheDialogStays() {
            choose("gemini")
            tryCompare(keyDialog, "opened", true)
            keyClick(Qt.Key_Space)
            mouseClick(findChild(keyDialog, "saveKeyButton"))
            compare(findChild(keyDialog, "apiKeyValidation").text, "Please enter an API key")
            verify(keyDialog.visible)
            compare(fakes.storedKey("gemini"), "")
        }

        function test_dismissingTheKeyDialogStoresAndSelectsNothing_data() {
            return [{tag: "cancel"}, {tag: "escape"}, {tag: "outside"}]
        }

        function test_dismissingTheKeyDialogStoresAndSelectsNothing(data) {
            choose("gpt")
            tryCompare(keyDialog, "opened", true)
            keyClick("k")
            if (data.tag === "cancel")
                mouseClick(findChild(keyDialog, "cancelKeyButton"))
            else if (data.tag === "escape")
                keyClick(Qt.Key_Escape)
            else
                mouseClick(picker.parent, 5, picker.parent.height - 5)
            tryCompare(keyDialog, "visible", false)
            compare(fakes.storedKey("gpt"), "")
            compare(ModelSelection.service, "ollama")
            compare(findChild(keyDialog, "apiKeyField").text, "")
        }

        function test_keyPageLinkOpensAndCopies() {
            choose("gpt")
            tryCompare(keyDialog, "opened", true)
            mouseClick(findChild(keyDialog, "apiKeyPageLink"))
            compare(fakes.log.argumentsOf("openLink", 0)[0], "https://platform.openai.com/api-keys")
            mouseClick(findChild(keyDialog, "copyLinkButton"))
            compare(Clipboard.text(), "https://platform.openai.com/api-keys")
            tryVerify(() => SnackBars.current.text === "URL copied to clipboard")
            compare(SnackBars.current.durationMs, 2000)
            SnackBars.finished()
        }

        function test_failedKeyWriteNeverShowsTheKey() {
            fakes.failKeyWrites(true)
            choose("claude")
            tryCompare(keyDialog, "opened", true)
            for (const c of "sk-leak")
                keyClick(c)
            keyClick(Qt.Key_Return)
            tryVerify(() => ModelSelection.errorText.length > 0)
            verify(!ModelSelection.errorText.includes("sk-leak"))
            verify(fakes.consoleLines().includes("ERROR: SecureStorageService.setClaudeApiKey failed"))
            verify(!fakes.consoleLines().some(line => line.includes("sk-leak")))
            compare(ModelSelection.service, "ollama")
            ModelSelection.clearError()
        }

        function test_ollamaNotReadyOpensTheWizardAndKeepsTheSelection_data() {
            return [{tag: "missing", models: 0}, {tag: "stopped", models: 0}, {tag: "running", models: 0}]
        }

        function test_ollamaNotReadyOpensTheWizardAndKeepsTheSelection(data) {
            fakes.storeKey("claude", "sk-stored")
            choose("claude")
            selected("service", "claude")
            fakes.setOllama(data.tag, data.models)
            choose("ollama")
            tryCompare(wizard, "opened", true)
            compare(ModelSelection.service, "claude")
            keyClick(Qt.Key_Escape)
            tryCompare(wizard, "visible", false)
            compare(ModelSelection.service, "claude")
        }

        // Each choice opens one dialog, in the picker it was made in.
        function test_onlyThePickerUsedAsksForAKeyOrSetUp() {
            const otherKeyDialog = findChild(otherPicker, "apiKeyDialog")
            const otherWizard = findChild(otherPicker, "ollamaSetupWizard")
            choose("claude")
            tryCompare(keyDialog, "opened", true)
            verify(!otherKeyDialog.visible)
            keyClick(Qt.Key_Escape)
            tryCompare(keyDialog, "visible", false)

            fakes.setOllama("stopped", 0)
            choose("ollama", otherPicker)
            tryCompare(otherWizard, "opened", true)
            verify(!wizard.visible)
        }

        function test_readyOllamaIsSelectedWithItsDefaultModel() {
            fakes.storeKey("gemini", "sk-stored")
            choose("gemini")
            selected("service", "gemini")
            choose("ollama")
            selected("service", "ollama")
            compare(ModelSelection.model, "llama3.2")
            verify(!wizard.visible)
        }

        // Below its natural width the picker keeps to the width it is given:
        // first the service's name goes, then the model's name is cut; the
        // icon and both chevrons stay.
        function test_narrowWidthIsKeptAndTheNameCut_data() {
            return [{tag: "natural", model: "llama3.2", width: 0, serviceName: true, cut: false},
                    {tag: "nameless service", model: "llama3.2", width: 200, serviceName: false, cut: false},
                    {tag: "long name cut", model: "mistral-nemo-instruct-2407", width: 180, serviceName: false, cut: true},
                    {tag: "below its minimum", model: "llama3.2", width: 100, serviceName: false, cut: true}]
        }

        function test_narrowWidthIsKeptAndTheNameCut(data) {
            ModelSelection.chooseModel(data.model)
            selected("model", data.model)
            const narrow = createTemporaryObject(givenWidth, picker.parent)
            if (data.width > 0)
                narrow.width = data.width
            const width = data.width > 0 ? data.width : narrow.implicitWidth
            const trigger = findChild(narrow, "serviceTrigger")
            const chip = findChild(narrow, "modelChip")
            const name = findChild(chip, "shortModelName")
            waitForItemPolished(chip.contentItem)

            compare(narrow.width, width)
            verify(trigger.x >= 0)
            verify(trigger.x + trigger.width <= chip.x, "the service button ends before the chip")
            verify(chip.x + chip.width <= width, "the chip ends within " + width)
            verify(name.x + name.width <= findChild(chip, "modelChevron").x, "the name ends before the chevron")
            compare(findChild(trigger, "triggerName").visible, data.serviceName)
            verify(findChild(trigger, "serviceIcon").visible)
            verify(findChild(trigger, "menuArrow").visible)
            compare(name.truncated, data.cut)
            compare(name.text, ModelSelection.shortModelName)
        }

        function test_chipOpensTheModelDialog() {
            mouseClick(findChild(picker, "modelChip"))
            tryCompare(findChild(picker, "modelSelectionDialog"), "opened", true)
        }
    }
}
