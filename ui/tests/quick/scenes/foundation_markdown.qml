import QtQuick
import QtQuick.Controls
import Brevantis

// The theme, a markdown text with code (one line wider than its box), and a
// snack bar, for a look at the foundation in both themes.
Page {
    background: Rectangle { color: Theme.background }

    Rectangle {
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Theme.spacingXl, 720)
        height: content.implicitHeight + 2 * Theme.spacingM
        radius: Theme.radiusL
        color: Theme.surface
        border.color: Theme.border

        MarkdownView {
            id: content
            x: Theme.spacingM
            y: Theme.spacingM
            maxWidth: parent.width - 2 * Theme.spacingM
            markdown: "# Heading one\n## Heading two\n### Heading three\n\nBody text with `inline code`, **bold**, "
                      + "*italic* and a [link](https://example.com) that does nothing.\n\n"
                      + "> A quoted line.\n\n- first item\n- second item\n\n"
                      + "```cpp\nint main() {\n    std::puts(\"a line long enough to run past the box, which scrolls sideways and keeps the indentation\");\n    return 0;\n}\n```\n\n<b>raw html stays text</b> ![img](https://example.com/x.png)"
        }
    }

    Component.onCompleted: SnackBars.show("Message copied to clipboard", SnackBars.Success, 600000)
}
