import QtQuick
import QtQuick.Controls
import Brevantis.Core

// The document rendered as markdown, scrollable and selectable.
ScrollView {
    id: tab

    property string markdown

    clip: true
    contentWidth: availableWidth

    MarkdownView {
        objectName: "documentMarkdown"
        x: Theme.spacingL
        y: Theme.spacingM
        width: tab.availableWidth - 2 * Theme.spacingL
        maxWidth: width
        markdown: tab.markdown
    }
}
