import QtQuick
import QtQuick.Controls
import QtTest
import Brevantis
import BrevantisTesting

// The model picker in the chat's and the builder's top bars, from the
// narrowest window (both side panels open) to a wide one: every part of a
// bar keeps its own room and stays inside the bar.
Item {
    id: root
    width: 1400
    height: 400

    ModelFakes {
        id: fakes
    }

    ChatTopBar {
        id: chatBar
        y: 0
    }
    ContextBuilderTopBar {
        id: builderBar
        y: 100
        title: "Edit Context"
    }

    TestCase {
        name: "PickerInTopBars"
        when: windowShown

        function init() {
            fakes.reset()
            tryVerify(() => ModelSelection.service === "ollama")
        }

        function useModel(model) {
            ModelSelection.chooseModel(model)
            tryVerify(() => ModelSelection.model === model, 5000, "model becomes " + model)
        }

        // Each visible item starts after the one before it ends (in the
        // bar's coordinates), and the last ends inside the bar, once the
        // layouts holding them have placed them.
        function verifyInOrder(bar, names) {
            const items = names.map(name => findChild(bar, name)).filter(item => item.visible)
            items.forEach(item => waitForItemPolished(item.parent))
            let end = 0
            for (let i = 0; i < items.length; ++i) {
                const left = items[i].mapToItem(bar, 0, 0).x
                verify(left >= end, names[i] + " starts at " + left + ", after " + end)
                end = left + items[i].width
            }
            verify(end <= bar.width, "the last item ends at " + end + " within " + bar.width)
        }

        // The service's name shows only where the bar has room for it.
        function verifyPickerReadable(picker, serviceName) {
            verify(picker.width >= picker.minimumWidth,
                   "picker " + picker.width + " wide, at least " + picker.minimumWidth)
            compare(findChild(picker, "triggerName").visible, serviceName)
            verify(findChild(picker, "serviceIcon").visible)
            verify(findChild(picker, "modelChevron").visible)
        }

        // 360: the chat column of the smallest window with both panels open.
        function test_chatBarKeepsThePickerBetweenItsButtons_data() {
            return [{tag: "narrow", width: 360, model: "llama3.2", serviceName: false},
                    {tag: "narrow, long name", width: 360, model: "mistral-nemo-instruct-2407", serviceName: false},
                    {tag: "medium", width: 600, model: "mistral-nemo-instruct-2407", serviceName: true},
                    {tag: "wide", width: 1160, model: "llama3.2", serviceName: true}]
        }

        function test_chatBarKeepsThePickerBetweenItsButtons(data) {
            useModel(data.model)
            chatBar.width = data.width
            const picker = findChild(chatBar, "modelPicker")
            verifyInOrder(chatBar, ["sidebarToggle", "brandingLogo", "brandingName", "modelPicker",
                                    "settingsButton", "contextPanelToggle"])
            verifyInOrder(picker, ["serviceTrigger", "modelChip"])
            verifyPickerReadable(picker, data.serviceName)
            if (picker.width === picker.implicitWidth)
                compare(picker.x, (chatBar.width - picker.width) / 2)
        }

        // 500: the builder's chat column of the smallest window.
        function test_builderBarKeepsThePickerBeforeDone_data() {
            return [{tag: "narrow, delete shown", width: 500, canDelete: true, serviceName: false},
                    {tag: "narrow", width: 500, canDelete: false, serviceName: false},
                    {tag: "wide, delete shown", width: 800, canDelete: true, serviceName: true}]
        }

        function test_builderBarKeepsThePickerBeforeDone(data) {
            useModel("mistral-nemo-instruct-2407")
            builderBar.width = data.width
            builderBar.canDelete = data.canDelete
            const picker = findChild(builderBar, "builderModelPicker")
            tryVerify(() => picker.width > 0)
            verifyInOrder(builderBar, ["backButton", "builderTitle", "builderModelPicker", "deleteButton", "doneButton"])
            verifyInOrder(picker, ["serviceTrigger", "modelChip"])
            verifyPickerReadable(picker, data.serviceName)
        }
    }
}
