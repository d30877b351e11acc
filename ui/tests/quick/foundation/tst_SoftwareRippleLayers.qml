import QtQuick
import QtQuick.Controls
import QtTest
import Brevantis

// Under the software renderer (as the screen tests run) a press gives the
// ripples it starts a layer of their own, in which their waves are drawn in
// place; other ripples are left as they are. A layer is made anew when its
// ripple shows again (its page back from under another), so that it does
// not keep the hover its button had when the page was left.
Item {
    width: 600
    height: 400

    SoftwareRippleLayers {}

    Button {
        id: pressed
        x: 300
        y: 250
        text: "Press"
    }
    Button {
        id: focused
        x: 40
        y: 250
        text: "Focus"
    }
    Item {
        id: page
        width: 200
        height: 100
        Button {
            id: leftForAnotherPage
            text: "Settings"
        }
    }
    SignalSpy {
        id: layerChanges
        signalName: "enabledChanged"
    }
    Button {
        id: untouched
        x: 300
        y: 50
        text: "Other"
    }

    TestCase {
        name: "SoftwareRippleLayers"
        when: windowShown

        // The Material style keeps a button's ripple in its background.
        function rippleOf(button) {
            const ripples = []
            for (let i = 0; i < button.background.children.length; ++i) {
                const child = button.background.children[i]
                if (String(child).startsWith("QQuickMaterialRipple"))
                    ripples.push(child)
            }
            compare(ripples.length, 1)
            return ripples[0]
        }

        function test_aPressLayersOnlyTheRipplesItStarts() {
            verify(!rippleOf(pressed).layer.enabled)
            mousePress(pressed)
            verify(rippleOf(pressed).layer.enabled)
            mouseRelease(pressed)

            focused.forceActiveFocus()
            keyPress(Qt.Key_Space)
            verify(rippleOf(focused).layer.enabled)
            keyRelease(Qt.Key_Space)

            verify(!rippleOf(untouched).layer.enabled)
        }

        function test_aLayerIsMadeAnewWhenItsRippleShowsAgain() {
            const ripple = rippleOf(leftForAnotherPage)
            mouseClick(leftForAnotherPage)
            verify(ripple.layer.enabled)
            layerChanges.target = ripple.layer
            layerChanges.clear()
            page.visible = false
            compare(layerChanges.count, 0, "nothing while hidden")
            page.visible = true
            compare(layerChanges.count, 2, "off and on again")
            verify(ripple.layer.enabled)
        }
    }
}
