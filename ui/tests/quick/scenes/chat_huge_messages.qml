import QtQuick
import QtQuick.Controls
import Brevantis
import BrevantisTesting

// Texts too long for markdown: a server's error page of megabytes comes down
// to its start and the size of the rest, and a log given back without blank
// lines shows as plain text in blocks.
Page {
    background: Rectangle { color: Theme.background }

    FakeChat { id: chat }

    TestChatColumn {
        anchors.fill: parent
        chat: chat
    }

    Component.onCompleted: {
        let log = ""
        for (let i = 0; i < 160; ++i)
            log += "2026-12-17 07:" + String(10 + i % 50).padStart(2, "0") + ":04 worker-" + (i % 7)
                + " INFO request " + (41000 + i) + " served in " + (12 + i % 30) + " ms from cache shard " + (i % 4) + "\n"
        chat.addMessage("user", "Why does the server fail?", "", -1, "08:01")
        let page = "<!DOCTYPE html><html><head><title>503 Service Unavailable</title></head><body>"
        while (page.length < 1990)
            page += "<p>The server is temporarily unable to service your request.</p>"
        chat.addMessage("assistant", "❌ **Error**: HTTP 503: " + page.substring(0, 2000)
                        + " … (2,095,178 more bytes not shown)", "llama3.2", -1, "08:01")
        chat.addMessage("user", "Show me the server log of this morning.", "", -1, "08:02")
        chat.addMessage("assistant", log, "llama3.2", 3120, "08:03")
    }
}
