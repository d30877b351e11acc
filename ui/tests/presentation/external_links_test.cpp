/*
 * Checks which addresses ExternalLinks agrees to open when built from serviceExternalPages. Each
 * table row registers a fresh handler with QDesktopServices, so an opened address lands in a list
 * and not in a browser. The answers of canOpen and open and the length of that list must all match
 * the row.
 */
#include <QDesktopServices>
#include <QUrl>
#include <gtest/gtest.h>

#include "qt_gtest_printers.hpp"

#include "core/presentation/external_links.hpp"
#include "features/models/service_pages.hpp"

namespace {

// Stands in for the system's browser: records what it is asked to open.
class RecordingUrlHandler : public QObject {
    Q_OBJECT
public:
    RecordingUrlHandler() {
        for (const QString& scheme : schemes()) {
            // Qt finds the handler by its name, so open has to stay a slot of a Q_OBJECT class.
            QDesktopServices::setUrlHandler(scheme, this, "open");
        }
    }
    ~RecordingUrlHandler() override {
        for (const QString& scheme : schemes()) {
            QDesktopServices::unsetUrlHandler(scheme);
        }
    }

    QStringList opened;

public slots:
    void open(const QUrl& url) { opened.append(url.toString()); }

private:
    // Covers each scheme used in the table, so a link opened by mistake is recorded and not
    // launched.
    static QStringList schemes() { return {"http", "https", "ftp", "mailto", "javascript", "data", "brevantis"}; }
};

TEST(ExternalLinks, OpensOnlyTheKeyPagesAndTheOllamaDownloadPage) {
    // Either http or https and any case of the host pass, but a user name, port, query, fragment
    // or longer path is refused.
    const std::vector<std::pair<QString, bool>> table{
        {"https://console.anthropic.com/settings/keys", true},
        {"https://platform.openai.com/api-keys", true},
        {"https://aistudio.google.com/app/apikey", true},
        {"https://ollama.com/download", true},
        {"http://ollama.com/download", true},
        {"https://OLLAMA.com/download", true},
        {"https://ollama.com/download/linux", false},
        {"https://ollama.com/", false},
        {"https://ollama.com.evil.example/download", false},
        {"https://user@ollama.com/download", false},
        {"https://ollama.com:8443/download", false},
        {"https://ollama.com/download?next=https://evil.example", false},
        {"https://ollama.com/download#x", false},
        {"https://platform.openai.com/api-keys/../../evil", false},
        {"ftp://ollama.com/download", false},
        {"mailto:someone@example.com", false},
        {"javascript:alert(1)", false},
        {"data:text/html,hi", false},
        {"brevantis://console.anthropic.com/settings/keys", false},
        {"https://example.com/", false},
        {"https://console.anthropic.com/settings/keys),", false},
        {"", false},
        {"not a link", false},
    };
    for (const auto& [url, allowed] : table) {
        // A new recorder per row starts with an empty list, so a size of 1 can only come from this
        // row.
        RecordingUrlHandler browser;
        const ExternalLinks links(serviceExternalPages());
        EXPECT_EQ(links.canOpen(url), allowed) << url.toStdString();
        EXPECT_EQ(links.open(url), allowed) << url.toStdString();
        EXPECT_EQ(browser.opened.size(), allowed ? 1 : 0) << url.toStdString();
    }
}

}  // namespace

#include "external_links_test.moc"
