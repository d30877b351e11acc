import QtQuick

// Lays its children out in rows as a Flow does, but centres each row, so
// that what wraps to the next line stays under the middle of the row above.
// A hidden flow (on a page not shown) sees every child as hidden: it keeps
// its layout then and lays out again when it shows. A child that changes
// its size or shows or hides is laid out again too.
Item {
    id: flow

    property real spacing: 0

    function rowsOf(items) {
        const rows = []
        let row = {items: [], width: 0}
        for (const item of items) {
            const wider = row.width + (row.items.length > 0 ? spacing : 0) + item.width
            if (row.items.length > 0 && wider > width) {
                rows.push(row)
                row = {items: [], width: 0}
            }
            row.width += (row.items.length > 0 ? spacing : 0) + item.width
            row.items.push(item)
        }
        if (row.items.length > 0)
            rows.push(row)
        return rows
    }

    function relayout() {
        if (!visible)
            return
        let y = 0
        const shown = []
        for (let i = 0; i < children.length; ++i) {
            if (children[i].visible)
                shown.push(children[i])
        }
        for (const row of rowsOf(shown)) {
            let x = (width - row.width) / 2
            let height = 0
            for (const item of row.items) {
                item.x = x
                item.y = y
                x += item.width + spacing
                height = Math.max(height, item.height)
            }
            y += height + spacing
        }
        implicitHeight = Math.max(0, y - spacing)
    }

    // The children whose changes lay the flow out again.
    property var followed: []

    function follow(item) {
        if (followed.includes(item))
            return
        followed.push(item)
        item.widthChanged.connect(flow, relayout)
        item.heightChanged.connect(flow, relayout)
        item.visibleChanged.connect(flow, relayout)
    }

    onWidthChanged: relayout()
    onVisibleChanged: relayout()
    onChildrenChanged: {
        for (let i = 0; i < children.length; ++i)
            follow(children[i])
        relayout()
    }
    Component.onCompleted: relayout()
}
