import QtQuick
import QtTest
import Brevantis

// Prose in a message has as much room above its first line as below its last,
// though the text layout puts the extra space of every line below it. A text
// too long for markdown shows as plain text in blocks.
Item {
    width: 600
    height: 400

    MarkdownView {
        id: view
        maxWidth: 300
    }

    TestCase {
        name: "MarkdownView"
        when: windowShown

        function test_proseSitsInTheMiddleOfItsLines_data() {
            return [
                { tag: "one line", markdown: "Start with the installer." },
                { tag: "wrapped", markdown: "Start with the installer: the other two depend on a build that people can install." },
                { tag: "two paragraphs", markdown: "First paragraph.\n\nSecond paragraph." },
            ]
        }

        function test_proseSitsInTheMiddleOfItsLines(data) {
            view.markdown = data.markdown
            const prose = findChild(view, "prose")
            verify(prose !== null)
            // Room above the first line and below the last, once laid out.
            const room = () => {
                const first = prose.positionToRectangle(0)
                const last = prose.positionToRectangle(prose.length)
                return { above: prose.y + first.y, below: view.height - (prose.y + last.y + last.height) }
            }
            tryVerify(() => Math.abs(room().above - room().below) <= 1)
            verify(room().above > 2, "the text starts below the top, by " + room().above)
        }

        function segments() {
            const found = []
            for (let i = 0; i < view.children.length; ++i) {
                if (view.children[i].kind !== undefined)
                    found.push(view.children[i])
            }
            return found
        }

        function test_aTextTooLongForMarkdownShowsAsPlainBlocks() {
            // 20,000 characters that no blank line divides.
            view.markdown = "word ".repeat(4000)
            tryVerify(() => segments().length === 10, 5000, "blocks: " + segments().length)
            for (const segment of segments()) {
                const prose = findChild(segment, "prose")
                compare(segment.kind, "plain")
                compare(prose.textFormat, TextEdit.PlainText)
                verify(prose.text.length > 0 && prose.text.length <= 2000, prose.text.length)
            }
            view.markdown = ""
        }
    }
}
