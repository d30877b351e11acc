import QtQuick
import QtTest
import Brevantis
import BrevantisTesting

// The presets section over the real holders: the radio never checks itself,
// saving a preset from the name field, "Update" while the included sources
// differ from the active preset's, and deleting only on confirmation.
Item {
    id: root
    width: 420
    height: 700

    ContextStateFixture {
        id: fixture
    }

    DialogHost {
        id: dialog
    }

    Component {
        id: panelComponent
        ContextPanel {
            height: 700
            open: true
        }
    }

    TestCase {
        id: test
        name: "PresetTiles"
        when: windowShown

        property var panel

        function showPanel() {
            fixture.storeSource("a", "Architecture notes", 1200)
            fixture.storeSource("b", "Coding style", 300)
            fixture.storePreset("p1", "Backend", ["a"])
            fixture.start()
            tryVerify(() => fixture.settled(2))
            panel = createTemporaryObject(panelComponent, root)
            tryCompare(panel, "revealed", 1)
            tryVerify(() => findChild(panel, "presetTile_preset-p1") !== null)
            waitForRendering(panel)
        }

        function snackText() { return SnackBars.current.text || "" }

        function init() {
            while (SnackBars.queued > 0)
                SnackBars.finished()
        }

        function test_radioFollowsTheStateAndAPresetAppliesItsSources() {
            showPanel()
            const preset = findChild(panel, "presetTile_preset-p1")
            const radio = findChild(preset, "presetRadio")
            verify(!radio.checked)
            verify(!findChild(preset, "deletePresetButton").visible)
            mouseClick(radio)
            tryVerify(() => fixture.activePresetName() === "Backend", 3000, "active: " + fixture.activePresetName() + " error: " + ContextSession.errorText)
            tryCompare(radio, "checked", true)
            compare(fixture.includedIds(), ["a"])
            compare(fixture.mode(), "none")
            verify(findChild(preset, "deletePresetButton").visible)

            const global = findChild(panel, "presetTile_virtual-global-context")
            mouseClick(global, 30, global.height / 2)
            tryVerify(() => fixture.mode() === "global")
            tryCompare(radio, "checked", false, 5000, "the radio never keeps a check of its own")
            tryCompare(findChild(global, "presetRadio"), "checked", true)
            verify(!findChild(global, "deletePresetButton").visible, "modes cannot be deleted")
        }

        function test_saveFromTheNameField() {
            showPanel()
            mouseClick(findChild(panel, "newPresetButton"))
            const field = findChild(panel, "presetNameField")
            tryCompare(field, "activeFocus", true)
            keyClick(Qt.Key_Return)
            verify(field.activeFocus, "a blank name only keeps the focus")
            compare(fixture.presetNames(), ["Backend"])

            keyClick(Qt.Key_B)
            field.text = "Backend"
            keyClick(Qt.Key_Return)
            tryVerify(() => snackText() === "A preset with this name already exists")
            verify(field.visible, "the form stays open with its text")
            compare(field.text, "Backend")
            SnackBars.finished()

            field.text = "Everything"
            keyClick(Qt.Key_Return)
            tryVerify(() => fixture.activePresetName() === "Everything")
            tryVerify(() => findChild(panel, "newPresetButton").visible)
            compare(fixture.includedIds(), ["a", "b"])
            tryVerify(() => snackText() === "Preset \"Everything\" saved!")
        }

        function test_updateWhileTheSelectionDiffers() {
            showPanel()
            mouseClick(findChild(findChild(panel, "presetTile_preset-p1"), "presetRadio"))
            tryVerify(() => fixture.activePresetName() === "Backend")
            const update = findChild(panel, "updatePresetButton")
            verify(!update.visible)
            mouseClick(findChild(findChild(panel, "sourceTile_b"), "includeCheckBox"))
            tryCompare(update, "visible", true)
            compare(update.text, "Update \"Backend\"")
            mouseClick(update)
            tryVerify(() => snackText() === "Updated \"Backend\"")
            tryCompare(update, "visible", false)
            compare(findChild(panel, "newPresetButton").visible, true)
        }

        function test_deleteOnlyOnConfirmation_data() {
            return [{tag: "cancel", button: "cancelButton", deleted: false},
                    {tag: "confirm", button: "confirmButton", deleted: true}]
        }

        function test_deleteOnlyOnConfirmation(data) {
            showPanel()
            const preset = findChild(panel, "presetTile_preset-p1")
            mouseClick(findChild(preset, "presetRadio"))
            const remove = findChild(preset, "deletePresetButton")
            tryCompare(remove, "visible", true)
            mouseClick(remove)
            tryCompare(dialog, "opened", true)
            compare(dialog.title, "Delete Preset")
            mouseClick(findChild(dialog.footer, data.button))
            tryCompare(dialog, "visible", false)
            tryVerify(() => fixture.presetNames().length === (data.deleted ? 0 : 1))
        }
    }
}
