import QtQuick
import Brevantis.Core

// Under the message area while the chat failed: the error and a Retry
// button. Each time it is shown it writes its console line.
Item {
    id: banner
    objectName: "chatErrorBanner"

    property string errorText

    signal retryRequested
    signal focusRequested

    implicitHeight: box.implicitHeight + 2 * Theme.spacingM

    function logShown() {
        if (visible && errorText.length > 0)
            console.log("🔴 Error displayed in UI: " + errorText)
    }
    onVisibleChanged: logShown()
    onErrorTextChanged: logShown()

    NoticeBox {
        id: box
        x: Theme.spacingXl
        y: Theme.spacingM
        width: banner.width - 2 * Theme.spacingXl
        tone: NoticeBox.Error
        iconName: "error_outline"
        title: qsTr("Error")
        text: banner.errorText

        FilledButton {
            objectName: "retryButton"
            text: qsTr("Retry")
            iconName: "refresh"
            fill: Theme.error
            onClicked: {
                banner.retryRequested()
                banner.focusRequested()
            }
        }
    }
}
