import QtQuick
import QtQuick.Controls
import Brevantis
import BrevantisTesting

// A long answer still arriving: it is shown in several pieces, whose joins
// should read like any other paragraph break.
Page {
    background: Rectangle { color: Theme.background }

    FakeChat { id: chat }

    TestChatColumn {
        anchors.fill: parent
        chat: chat
    }

    function paragraph(topic) {
        return "The " + topic + " step takes most of the week. It starts with a short review of what changed since the "
            + "last release, goes on with the notes for each area, and ends when every owner has signed off on the "
            + "list. Nothing in it is new, but doing it in the same order each time keeps surprises out of the last day.\n\n"
    }

    Component.onCompleted: {
        chat.addMessage("user", "Walk me through the whole release, step by step.", "", -1, "15:07")
        chat.startSending()
        let text = "Here is the release, in order.\n\n"
        const topics = ["planning", "freeze", "testing", "translation", "packaging", "review", "sign-off",
                        "announcement", "upload", "follow-up", "retrospective", "clean-up", "archive"]
        for (const topic of topics)
            text += paragraph(topic)
        text += "```sh\nscripts/release.sh --tag v2.4\n```\n\nAfter the upload, the mirrors"
        chat.streamChunk(text)
    }
}
