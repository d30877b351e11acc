import QtQuick
import QtTest
import Brevantis

// The centred flow lays out what changed while its page was hidden (the
// window resized on another page) once the page shows again: rows of the
// new width, each centred, and its height to match.
Item {
    id: root
    width: 600
    height: 400

    Item {
        id: page
        anchors.fill: parent

        CentredFlow {
            id: flow
            objectName: "flow"
            width: 400
            spacing: 10

            Rectangle { width: 100; height: 30 }
            Rectangle { width: 100; height: 30 }
            Rectangle { width: 100; height: 30 }
        }
    }

    TestCase {
        name: "CentredFlow"
        when: windowShown

        function init() {
            page.visible = true
            flow.width = 400
        }

        function rowsOf() {
            const places = []
            for (let i = 0; i < flow.children.length; ++i)
                places.push([flow.children[i].x, flow.children[i].y])
            return places
        }

        function test_layoutFollowsAWidthChangedWhileHidden_data() {
            return [
                {tag: "narrower: one chip a row", width: 150, rows: [[25, 0], [25, 40], [25, 80]], height: 110},
                {tag: "two a row", width: 250, rows: [[20, 0], [130, 0], [75, 40]], height: 70},
            ]
        }

        function test_layoutFollowsAWidthChangedWhileHidden(data) {
            compare(rowsOf(), [[40, 0], [150, 0], [260, 0]])
            page.visible = false
            flow.width = data.width
            page.visible = true
            compare(rowsOf(), data.rows)
            compare(flow.implicitHeight, data.height)

            page.visible = false
            flow.width = 400
            page.visible = true
            compare(rowsOf(), [[40, 0], [150, 0], [260, 0]], "wide again")
            compare(flow.implicitHeight, 30)
        }

        function test_aChildThatGrowsIsLaidOutAgain() {
            flow.children[0].width = 200
            compare(rowsOf(), [[45, 0], [255, 0], [150, 40]])
            flow.children[0].width = 100
        }
    }
}
