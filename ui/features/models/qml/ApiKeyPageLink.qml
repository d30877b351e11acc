import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brevantis.Core

// "Get your API key from:" and the key page as an underlined link that
// opens it, with a button that copies the address.
ColumnLayout {
    id: pageLink

    property string link

    spacing: Theme.spacingXs

    Label {
        text: "Get your API key from:"
        color: Theme.textSecondary
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.spacingS

        Label {
            objectName: "apiKeyPageLink"
            Layout.fillWidth: true
            text: pageLink.link
            color: Theme.accentText
            elide: Text.ElideMiddle
            Accessible.role: Accessible.Link
            Accessible.name: pageLink.link
            // Drawn rather than a font underline, which the text lost
            // when the theme turned dark while it was shown.
            Rectangle {
                objectName: "apiKeyPageLinkUnderline"
                y: parent.baselineOffset + 2
                width: Math.min(parent.contentWidth, parent.width)
                height: 1
                color: parent.color
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: ExternalLinks.open(pageLink.link)
            }
        }
        ToolButton {
            objectName: "copyLinkButton"
            ToolTip.visible: hovered
            ToolTip.text: "Copy URL"
            Accessible.name: "Copy URL"
            contentItem: Icon { name: "content_copy"; color: Theme.accent }
            onClicked: {
                Clipboard.copy(pageLink.link)
                SnackBars.show("URL copied to clipboard", SnackBars.Success, 2000)
            }
        }
    }
}
