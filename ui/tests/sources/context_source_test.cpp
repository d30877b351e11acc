#include <QRegularExpression>
#include <gtest/gtest.h>

#include "core/errors/document_decode_error.hpp"
#include "core/utils/token_estimate.hpp"
#include "message_capture.hpp"
#include "features/context_panel/data/context_source_repository.hpp"
#include "temp_store_root.hpp"
#include "wait_for_task.hpp"

namespace {

ContextSource snippet(const QString& id, const QString& name, const QString& content) {
    ContextSource source;
    source.id = id;
    source.type = ContextSourceType::snippet;
    source.path = name;
    source.content = content;
    source.tokenCount = estimateTokens(content);
    return source;
}

using Decoding = ContextSourceRepository::Decoding;

class ContextSourceTest : public ::testing::Test {
protected:
    QStringList allIds() {
        QStringList ids;
        for (const auto& source : waitForTask(sources.getAll(Decoding::lenient))) {
            ids << source.id;
        }
        return ids;
    }

    TempStoreRoot root;
    ContextSourceRepository sources{std::make_shared<LocalStore>([path = root.path()] { return path; })};
};

TEST_F(ContextSourceTest, SavedDocumentHoldsEveryKeyInOrderWithALocalSaveTime) {
    ContextSource source = snippet("s1", "Notes", "a b c");
    source.summaryBrief = "short";
    source.summaryBriefTokenCount = 1;
    waitForTask(sources.save(source));

    const QByteArray bytes = root.read("context_sources/s1");
    const QRegularExpression layout(
        R"(^\{"id":"s1","type":"snippet","path":"Notes","content":"a b c","tokenCount":4,"summaryDetailed":null,)"
        R"("summaryDetailedTokenCount":null,"summaryBrief":"short","summaryBriefTokenCount":1,"summaryHeadline":null,)"
        R"("summaryHeadlineTokenCount":null,"updatedAt":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}"\}$)");
    EXPECT_TRUE(layout.match(QString::fromUtf8(bytes)).hasMatch()) << bytes.toStdString();

    EXPECT_EQ(waitForTask(sources.get("s1", Decoding::strict)), source);
    ContextSource lenient = source;
    lenient.summaryBriefTokenCount.reset();
    EXPECT_EQ(waitForTask(sources.getAll(Decoding::lenient)), QList<ContextSource>{lenient}) << "the lenient reading skips the counts";

    waitForTask(sources.save(snippet("s1", "Renamed", "x")));
    EXPECT_EQ(waitForTask(sources.getAll(Decoding::lenient)).front().path, "Renamed");
    EXPECT_EQ(allIds(), QStringList{"s1"});
}

TEST_F(ContextSourceTest, LenientAndStrictReadingsDifferOnTheType) {
    EXPECT_TRUE(allIds().isEmpty()) << "no collection directory";
    root.write("context_sources/b", R"({"id":"b","type":"hologram","path":"p","content":null})");
    root.write("context_sources/a", R"({"id":"a","path":"older","content":"text","tokenCount":2})");

    const auto all = waitForTask(sources.getAll(Decoding::lenient));
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].id, "a");
    EXPECT_EQ(all[0].type, ContextSourceType::snippet) << "a missing type reads as a snippet";
    EXPECT_FALSE(all[0].summaryDetailed || all[0].summaryBrief || all[0].summaryHeadline);
    EXPECT_EQ(all[1].type, ContextSourceType::snippet);

    EXPECT_THROW(waitForTask(sources.get("b", Decoding::strict)), DocumentDecodeError);
    EXPECT_THROW(waitForTask(sources.get("a", Decoding::strict)), DocumentDecodeError);
    EXPECT_EQ(waitForTask(sources.get("missing", Decoding::strict)), std::nullopt);
    EXPECT_EQ(waitForTask(sources.get("b", Decoding::lenient))->type, ContextSourceType::snippet);
    EXPECT_TRUE(waitForTask(sources.getAll(Decoding::strict)).isEmpty()) << "a strict list skips both";

}

// The source list shows what it can read; damaged documents stay on disk.
TEST_F(ContextSourceTest, ListSkipsDamagedDocumentsAndSourcesWhoseIdIsNotTheirFileName) {
    waitForTask(sources.save(snippet("good", "n", "c")));
    const std::vector<std::pair<QString, QByteArray>> skipped = {
        {"real count", R"({"id":"real count","type":"snippet","path":"p","tokenCount":3.0})"},
        {"no path", R"({"id":"no path","type":"snippet","content":"c"})"},
        {"no id", R"({"type":"snippet","path":"p"})"},
        // Listed under an id that has no document: it could never be deleted.
        {"renamed", R"({"id":"other","type":"snippet","path":"p"})"},
        {"odd", R"({"id":"../../etc","type":"snippet","path":"p"})"},
    };
    MessageCapture capture;
    for (const auto& [file, document] : skipped) {
        root.write("context_sources/" + file, document);
    }
    EXPECT_EQ(allIds(), QStringList{"good"});
    for (const auto& [file, document] : skipped) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_TRUE(capture.anyContains("/context_sources/" + file));
        EXPECT_EQ(root.read("context_sources/" + file), document);
    }
    EXPECT_TRUE(capture.anyContains("⚠️ Skipping damaged document /context_sources/no path: "));
}

TEST_F(ContextSourceTest, RemoveAnswersWhatTheSecondReadShows) {
    EXPECT_FALSE(waitForTask(sources.remove("nothing")));
    waitForTask(sources.save(snippet("s1", "n", "c")));
    EXPECT_TRUE(waitForTask(sources.remove("s1")));
    EXPECT_TRUE(root.read("context_sources/s1").isNull());
    EXPECT_FALSE(waitForTask(sources.remove("s1")));
}

TEST_F(ContextSourceTest, FileSourcesLoadTheirTextWhenTheFileExists) {
    root.write("notes.md", "one two  three");
    ContextSource file;
    file.id = "f";
    file.type = ContextSourceType::file;
    file.path = root.filePath("notes.md");
    const auto loaded = waitForTask(sources.loadContent(file));
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->content, QString("one two  three"));
    EXPECT_EQ(loaded->tokenCount, 4);

    file.path = root.filePath("missing.md");
    EXPECT_EQ(waitForTask(sources.loadContent(file)), file);
    const ContextSource text = snippet("s", "n", "c");
    EXPECT_EQ(waitForTask(sources.loadContent(text)), text);

    root.write("latin1.txt", "caf\xE9");
    file.path = root.filePath("latin1.txt");
    EXPECT_THROW(waitForTask(sources.loadContent(file)), std::runtime_error);
}

TEST(ContextSourceListing, OutlivesTheRepositoryThatStartedIt) {
    TempStoreRoot root;
    auto sources = std::make_unique<ContextSourceRepository>(
        std::make_shared<LocalStore>([path = root.path()] { return path; }));
    waitForTask(sources->save(snippet("s1", "Notes", "a b c")));
    auto listing = sources->list(Decoding::lenient);
    sources.reset();
    EXPECT_EQ(waitForTask(std::move(listing)).sources.size(), 1);
}

TEST(ContextSourceValueTest, DisplayNamesEstimatesAndTextForm) {
    const std::vector<std::tuple<ContextSourceType, QString, QString>> names = {
        {ContextSourceType::snippet, "My notes", "My notes"},
        {ContextSourceType::customMode, "Focus", "Focus"},
        {ContextSourceType::file, "/home/me/docs/plan.md", "plan.md"},
        {ContextSourceType::file, "plan.md", "plan.md"},
        {ContextSourceType::file, "/home/me/docs/", ""},
        {ContextSourceType::userDetails, "whatever", "User Details"},
        {ContextSourceType::recentChats, "", "Recent Chats"},
        {ContextSourceType::globalContext, "", "Global Context (All)"},
        {ContextSourceType::anonymousMode, "", "Anonymous (No Context)"},
    };
    for (const auto& [type, path, expected] : names) {
        ContextSource source;
        source.type = type;
        source.path = path;
        EXPECT_EQ(source.displayName(), expected) << path.toStdString();
    }

    const std::vector<std::pair<QString, qint64>> estimates = {
        {"", 1}, {"   ", 3}, {"one two three", 4}, {"a b c d e", 7}, {" a\t\nb ", 5}};
    for (const auto& [text, expected] : estimates) {
        EXPECT_EQ(estimateTokens(text), expected) << '"' << text.toStdString() << '"';
    }

    ContextSource source = snippet("s", "n", "old");
    EXPECT_EQ(source.toString(), "ContextSource(id: s, type: ContextSourceType.snippet, path: n, tokenCount: 1)");
    const ContextSource replaced = source.copyWith(QString("new text"), 3);
    EXPECT_EQ(replaced.content, QString("new text"));
    EXPECT_EQ(replaced.path, "n");
    EXPECT_NE(replaced, source);
    EXPECT_EQ(qHash(source), qHash(snippet("s", "n", "old")));
}

}  // namespace
