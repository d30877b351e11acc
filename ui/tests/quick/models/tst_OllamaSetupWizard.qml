import QtQuick
import QtQuick.Controls
import QtTest
import Brevantis
import BrevantisTesting

Item {
    id: root
    width: 1000
    height: 700

    ModelFakes {
        id: fakes
    }

    OllamaSetupWizard {
        id: wizard
    }

    TestCase {
        name: "OllamaSetupWizard"
        when: windowShown

        function init() {
            fakes.reset()
        }

        function cleanup() {
            const instructions = findChild(wizard, "instructionDialog")
            instructions.close()
            wizard.close()
            tryVerify(() => !wizard.visible && !instructions.visible)
        }

        function showWith(state, models) {
            fakes.setOllama(state, models)
            wizard.open()
            tryCompare(wizard, "opened", true)
        }

        function test_eachStatusShowsItsStepsMessageAndAction_data() {
            return [
                {tag: "not installed", state: "missing", models: 0, marks: ["pending", "greyed", "greyed"],
                 message: "Ollama is not installed on your system.", action: "Download Ollama"},
                {tag: "not running", state: "stopped", models: 0, marks: ["done", "pending", "greyed"],
                 message: "Ollama is installed but not running.", action: "How to Start Ollama"},
                {tag: "no models", state: "running", models: 0, marks: ["done", "done", "pending"],
                 message: "No models are installed. Pull a model to get started.", action: "How to Install Models"},
                // The message asks for a restart, and so does the button.
                {tag: "model list fails", state: "failing", models: 0, marks: ["done", "done", "pending"],
                 message: "Ollama is running but could not list its models (HTTP 500). Restart Ollama, then check "
                          + "again.", action: "How to Restart Ollama"}]
        }

        function test_eachStatusShowsItsStepsMessageAndAction(data) {
            showWith(data.state, data.models)
            const card = findChild(wizard, "ollamaSetupCard")
            tryCompare(card, "visible", true)
            compare([findChild(card, "installedStep").mark, findChild(card, "runningStep").mark,
                     findChild(card, "modelsStep").mark], data.marks)
            compare(findChild(card, "setupMessage").text, data.message)
            compare(findChild(card, "setupActionButton").text, data.action)
            verify(findChild(card, "checkAgainButton").visible)
        }

        function test_readyShowsTheModelCount_data() {
            return [{tag: "one", models: 1, line: "1 model available"},
                    {tag: "three", models: 3, line: "3 models available"}]
        }

        function test_readyShowsTheModelCount(data) {
            showWith("running", data.models)
            tryCompare(findChild(wizard, "statusTitle"), "text", "Ollama is Ready!")
            compare(findChild(wizard, "statusDetail").text, data.line)
            verify(!findChild(wizard, "ollamaSetupCard").visible)
        }

        function test_errorShowsItsTextWithoutCheckAgain() {
            fakes.holdOllamaStatus("error", "Exception: the status could not be read")
            wizard.open()
            tryCompare(findChild(wizard, "statusTitle"), "text", "Error checking Ollama")
            compare(findChild(wizard, "statusDetail").text, "Exception: the status could not be read")
            verify(!findChild(wizard, "ollamaSetupCard").visible)
            verify(!findChild(wizard, "checkAgainButton").visible)
        }

        function test_checkAgainPassesThroughLoadingToTheNewStatus() {
            showWith("stopped", 0)
            const card = findChild(wizard, "ollamaSetupCard")
            tryCompare(card, "visible", true)
            fakes.setOllama("running", 2)
            const titles = []
            const title = findChild(wizard, "statusTitle")
            const watch = () => titles.push(title.text)
            title.textChanged.connect(watch)
            mouseClick(findChild(card, "checkAgainButton"))
            tryCompare(title, "text", "Ollama is Ready!")
            title.textChanged.disconnect(watch)
            verify(titles.includes("Checking Ollama status..."))
            compare(findChild(wizard, "statusDetail").text, "2 models available")
        }

        function test_downloadOpensTheDownloadPage() {
            showWith("missing", 0)
            const button = findChild(wizard, "setupActionButton")
            tryCompare(button, "text", "Download Ollama")
            mouseClick(button)
            compare(fakes.log.argumentsOf("openLink", 0), ["https://ollama.com/download"])
        }

        // Without a browser the address is shown, ready to select and copy.
        function test_downloadWithoutABrowserShowsTheAddress() {
            fakes.refuseLinks()
            ignoreWarning(new RegExp("No such method ModelFakes::noBrowser"))
            showWith("missing", 0)
            const button = findChild(wizard, "setupActionButton")
            tryCompare(button, "text", "Download Ollama")
            mouseClick(button)
            const dialog = findChild(wizard, "instructionDialog")
            tryCompare(dialog, "opened", true)
            compare(dialog.title, "Download Ollama")
            const address = findChild(dialog.contentItem, "commandLine")
            compare(address.text, "  https://ollama.com/download")
            verify(address.selectByMouse)
        }

        function test_instructionsShowTheirLinesWithCommandsInMonospace_data() {
            return [{tag: "start", state: "stopped", title: "Start Ollama", lines: 7,
                     commands: ["  ollama serve", "  sudo systemctl start ollama"]},
                    {tag: "restart", state: "failing", title: "Restart Ollama", lines: 8,
                     commands: ["  ollama serve", "  sudo systemctl restart ollama"]},
                    {tag: "models", state: "running", title: "Install a Model", lines: 8,
                     commands: ["  ollama pull llama3.2", "  ollama pull qwen2.5-coder:7b  (for coding)",
                                "  ollama pull mistral  (lightweight)"]}]
        }

        function test_instructionsShowTheirLinesWithCommandsInMonospace(data) {
            showWith(data.state, 0)
            const card = findChild(wizard, "ollamaSetupCard")
            tryCompare(card, "visible", true)
            mouseClick(findChild(card, "setupActionButton"))
            const dialog = findChild(wizard, "instructionDialog")
            tryCompare(dialog, "opened", true)
            compare(dialog.title, data.title)
            compare(dialog.lines.length, data.lines)
            const commands = dialog.lines.filter(line => line.command).map(line => line.text)
            compare(commands, data.commands)
            const shown = findChild(dialog.contentItem, "commandLine")
            compare(shown.font.family, Theme.monoFamily)
            compare(shown.text, data.commands[0])
            mouseClick(findChild(dialog, "gotItButton"))
            tryCompare(dialog, "visible", false)
            verify(wizard.visible)
        }

        // The card and its instructions speak of what a Linux user does:
        // install, start (by hand or as a system service), pull a model.
        function test_textsSpeakOfThisPlatformOnly_data() {
            return [{tag: "not installed", state: "missing"}, {tag: "not running", state: "stopped"},
                    {tag: "no models", state: "running"}]
        }

        function test_textsSpeakOfThisPlatformOnly(data) {
            showWith(data.state, 0)
            const card = findChild(wizard, "ollamaSetupCard")
            tryCompare(card, "visible", true)
            const texts = [findChild(card, "setupSubtitle").text, findChild(card, "setupMessage").text]
            if (data.state !== "missing") {
                mouseClick(findChild(card, "setupActionButton"))
                const dialog = findChild(wizard, "instructionDialog")
                tryCompare(dialog, "opened", true)
                dialog.lines.forEach(line => texts.push(line.text))
            }
            const foreign = texts.filter(text => /Mac|Applications|menu bar|Terminal/.test(text))
            compare(foreign, [])
            compare(texts[0], "Run AI models locally on this computer")
        }

        function test_closesWithEscapeOrAPressOutside_data() {
            return [{tag: "escape"}, {tag: "outside"}]
        }

        function test_closesWithEscapeOrAPressOutside(data) {
            showWith("stopped", 0)
            if (data.tag === "escape")
                keyClick(Qt.Key_Escape)
            else
                mouseClick(root, 5, 5)
            tryCompare(wizard, "visible", false)
        }
    }
}
