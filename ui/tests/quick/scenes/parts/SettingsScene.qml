import QtQuick
import Brevantis
import BrevantisTesting

// The settings page over in-memory keys: a stored Claude key, a Gemini key
// that failed its test, an OpenAI key whose test passed.
Item {
    id: scene

    property real scrolledTo: 0

    TestServices { id: services }

    Loader {
        id: loader
        anchors.fill: parent
        active: false
        // The page of the route, with the application's version text.
        sourceComponent: SettingsRoute {}
        onLoaded: {
            const gemini = findCard("geminiKeyCard")
            gemini.edit("AIza-wrong-key")
            gemini.testConnection()
            services.answerKeyTest(false)
            const openAi = findCard("gptKeyCard")
            openAi.edit("sk-proj-good-key")
            openAi.testConnection()
            services.answerKeyTest(true)
            scene.scroller = find(loader.item, "settingsScroller").contentItem
        }
    }

    // The page's scroller, kept at the same fraction of its range as the
    // window is resized between the screenshots.
    property Flickable scroller: null
    Binding {
        when: scene.scroller !== null
        target: scene.scroller
        property: "contentY"
        value: scene.scroller ? Math.max(0, (scene.scroller.contentHeight - scene.scroller.height) * scene.scrolledTo) : 0
    }

    function find(item, name) {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = find(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    function findCard(name) {
        return find(loader.item, name).card
    }

    Component.onCompleted: {
        services.storeKey("claude", "sk-ant-stored-key")
        loader.active = true
    }
}
