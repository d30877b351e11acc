import QtQuick
import QtQuick.Controls
import Brevantis.Core

// The document rendered as markdown, block quotes with a bar at their side,
// scrollable and selectable; assistive technology reads it whole.
ScrollView {
    id: tab

    property string markdown

    Accessible.role: Accessible.Document
    Accessible.name: qsTr("Full content")
    Accessible.description: tab.markdown
    clip: true
    contentWidth: availableWidth

    MarkdownView {
        objectName: "documentMarkdown"
        x: Theme.spacingM
        y: Theme.spacingM
        width: tab.availableWidth - 2 * Theme.spacingM
        maxWidth: width
        markdown: tab.markdown
        quoteBars: true
    }
}
