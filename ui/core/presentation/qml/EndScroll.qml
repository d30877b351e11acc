import QtQuick
import Brevantis.Core

// Scrolls a list to its end, the free space below its last row included:
// over 300 ms with an ease-out curve, or at once. The end is the one the
// list knows when the scroll starts.
NumberAnimation {
    property ListView view

    function toEnd(animated) {
        if (view.count === 0)
            return
        stop()
        const top = view.contentY
        // Lays out the last rows, so that the list knows where it ends.
        view.positionViewAtEnd()
        const end = Math.max(view.originY - view.topMargin,
                             view.originY + view.contentHeight + view.bottomMargin - view.height)
        if (!animated) {
            view.contentY = end
            return
        }
        from = top
        to = end
        view.contentY = top
        start()
    }

    target: view
    property: "contentY"
    duration: Theme.durationScroll
    easing.type: Easing.OutCubic
}
