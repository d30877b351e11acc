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

    ModelSelectionDialog {
        id: dialog
    }

    TestCase {
        name: "ModelSelectionDialog"
        when: windowShown

        function init() {
            fakes.reset()
            tryVerify(() => ModelSelection.service === "ollama")
        }

        function cleanup() {
            dialog.close()
            tryCompare(dialog, "visible", false)
        }

        function selectService(service) {
            fakes.storeKey(service, "sk-stored")
            ModelSelection.chooseService(service)
            tryVerify(() => ModelSelection.service === service)
        }

        function openDialog() {
            dialog.open()
            tryCompare(dialog, "opened", true)
        }

        function row(id) {
            return findChild(findChild(dialog, "modelList"), "modelRow_" + id)
        }

        function test_listsTheServiceModelsWithTheCurrentMarked() {
            selectService("gpt")
            openDialog()
            compare(findChild(dialog, "modelDialogTitle").text, "Select GPT Model")
            tryCompare(findChild(dialog, "modelList"), "count", 3)
            tryVerify(() => row("gpt-5-mini") !== null)
            verify(row("gpt-5-mini").current)
            verify(!row("gpt-5.1").current)
            compare(row("gpt-5.1").name, "GPT-5.1")
            verify(row("gpt-5.1").detail.startsWith("Previous intelligent reasoning model"))
            compare(row("gpt-5-mini").Accessible.name, "GPT-5 mini")
        }

        function test_installedOllamaModelsShowTheirIdBelow() {
            openDialog()
            compare(findChild(dialog, "modelDialogTitle").text, "Select Ollama Model")
            tryVerify(() => row("qwen2.5-coder:7b") !== null)
            compare(row("qwen2.5-coder:7b").name, "qwen2.5-coder:7b (4.4 GB)")
            compare(row("qwen2.5-coder:7b").detail, "qwen2.5-coder:7b")
            verify(row("llama3.2").current)
        }

        function test_choosingARowSelectsLogsAndCloses_data() {
            return [{tag: "another model", model: "claude-opus-4-1-20250805"},
                    {tag: "the current model again", model: "claude-haiku-4-5-20251001"}]
        }

        function test_choosingARowSelectsLogsAndCloses(data) {
            selectService("claude")
            openDialog()
            tryVerify(() => row(data.model) !== null)
            mouseClick(row(data.model))
            tryCompare(dialog, "visible", false)
            tryVerify(() => ModelSelection.model === data.model)
            compare(fakes.log.count("logServiceSwitch"), 1)
            compare(fakes.log.argumentsOf("logServiceSwitch", 0), ["claude"])
        }

        function test_aRefusedChoiceStillLogsAndCloses() {
            selectService("gemini")
            fakes.storeKey("gemini", "")
            openDialog()
            tryVerify(() => row("gemini-2.5-pro") !== null)
            mouseClick(row("gemini-2.5-pro"))
            tryCompare(dialog, "visible", false)
            compare(fakes.log.argumentsOf("logServiceSwitch", 0), ["gemini"])
            compare(ModelSelection.model, "gemini-2.5-flash")
            compare(ModelSelection.errorText, "")
        }

        function test_closeChangesNothing() {
            openDialog()
            mouseClick(findChild(dialog, "closeModelsButton"))
            tryCompare(dialog, "visible", false)
            compare(fakes.log.count("logServiceSwitch"), 0)
            compare(ModelSelection.model, "llama3.2")
        }

        function test_listStatesShowTheirTexts_data() {
            return [
                {tag: "ollama loading", service: "ollama", state: "loading", shown: "modelsLoading",
                 title: "Loading available models...", detail: ""},
                {tag: "ollama failed", service: "ollama", state: "error", shown: "modelsFailed",
                 title: "Failed to load models", detail: "Is Ollama running?"},
                {tag: "ollama empty", service: "ollama", state: "empty", shown: "modelsEmpty",
                 title: "No Ollama models found",
                 detail: "Make sure Ollama is running and\nyou have pulled at least one model"},
                {tag: "gpt failed", service: "gpt", state: "error", shown: "modelsFailed",
                 title: "Failed to load models", detail: "Please try again later"},
                {tag: "gpt empty", service: "gpt", state: "empty", shown: "modelsEmpty",
                 title: "No models available", detail: "Please check your configuration"}]
        }

        function test_listStatesShowTheirTexts(data) {
            if (data.service !== "ollama")
                selectService(data.service)
            openDialog()
            fakes.holdModels(data.service, data.state)
            const notice = findChild(dialog, data.shown)
            tryCompare(notice, "visible", true)
            compare(notice.title, data.title)
            compare(notice.detail, data.detail)
            verify(!findChild(dialog, "modelList").visible)
        }
    }
}
