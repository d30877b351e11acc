// Names and titles read from stored files reach the screens cut to what a
// screen can show; the files keep what they hold.

#include <QDateTime>
#include <gtest/gtest.h>

#include "app/wiring/app_objects.hpp"
#include "core/utils/shown_name.hpp"
#include "event_wait.hpp"
#include "features/chat/data/chat_documents.hpp"
#include "features/context_panel/data/context_preset_documents.hpp"
#include "qt_gtest_printers.hpp"
#include "store_on_temp_root.hpp"
#include "wait_for_task.hpp"

namespace {

// A name far longer than any screen line, as a damaged or hostile file holds.
const QString huge = QString(1'000'000, QChar(u'n'));

// The limit counts UTF-16 units and includes the ellipsis: text of exactly shownNameLength passes
// unchanged, while one unit more yields shownNameLength - 1 units followed by "…".
TEST(ShownName, CutsOnlyWhatIsLongerAndNeverSplitsACharacter) {
    const QString exact(shownNameLength, QChar(u'x'));
    EXPECT_EQ(shownName(""), "");
    EXPECT_EQ(shownName("Trip notes"), "Trip notes");
    EXPECT_EQ(shownName(exact), exact);
    EXPECT_EQ(shownName(exact + "y"), QString(shownNameLength - 1, QChar(u'x')) + "…");

    // An emoji (two UTF-16 units) across the cut goes whole.
    const QString emojiAtCut = QString(shownNameLength - 2, QChar(u'x')) + "😀" + "tail";
    // The emoji fills the last two units within the limit, and the ellipsis needs the last one. A
    // plain cut would keep the emoji's high surrogate alone, so both halves go and the result is
    // one unit shorter than the limit.
    const QString cut = shownName(emojiAtCut);
    EXPECT_EQ(cut, QString(shownNameLength - 2, QChar(u'x')) + "…");
    EXPECT_FALSE(cut.at(cut.size() - 2).isHighSurrogate());
}

class StoredNamesTest : public ::testing::Test {
protected:
    // Declared before objects, whose store is opened on it, so that it is built first and
    // destroyed last.
    TempStoreRoot root;
    AppObjects objects{{.store = storeOn(root)}};
};

TEST_F(StoredNamesTest, AHugeConversationTitleIsListedCutAndItsFileIsKept) {
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(1000);
    const Json document =
        chat_documents::conversationToJson(Conversation{"c1", huge, std::nullopt, std::nullopt, at, at});
    // Planted as a raw file, so the full title is on disk before the repository reads it.
    root.write("conversations/c1", QByteArray::fromStdString(document.dump()));
    const QByteArray stored = root.read("conversations/c1");

    const auto listed = waitForTask(objects.conversationRepository()->getAllConversations());
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.front().title, shownName(huge));
    // The length is checked as well, because the comparison above would also hold if shownName cut
    // nothing.
    EXPECT_EQ(listed.front().title.size(), shownNameLength);
    EXPECT_EQ(root.read("conversations/c1"), stored);
}

TEST_F(StoredNamesTest, AHugePresetNameAndDescriptionAreCutAndTheFileIsKept) {
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(1000);
    const Json document =
        context_preset_documents::toJson(ContextPreset{"p1", huge, {"s1"}, huge, std::nullopt, at, at});
    root.write("context_presets/p1", QByteArray::fromStdString(document.dump()));
    const QByteArray stored = root.read("context_presets/p1");

    auto presets = objects.contextSession()->presetList();
    // The preset list fills while the event loop runs, so the test waits for the one preset before
    // taking front().
    ASSERT_TRUE(processEventsUntil([&] { return presets->presets().size() == 1; }));
    const ContextPreset& shown = presets->presets().front();
    EXPECT_EQ(shown.name, shownName(huge));
    EXPECT_EQ(shown.description, shownName(huge));
    EXPECT_EQ(root.read("context_presets/p1"), stored);
}

TEST(SourceDisplayName, AHugePathIsShownCut) {
    ContextSource snippet;
    snippet.type = ContextSourceType::snippet;
    snippet.path = huge;
    EXPECT_EQ(snippet.displayName(), shownName(huge));
    ContextSource file;
    file.type = ContextSourceType::file;
    // For a file, the name is what follows the last slash, and the cut applies to that part: the
    // directories use up none of the limit. A snippet's path is taken whole.
    file.path = "/home/user/" + huge;
    EXPECT_EQ(file.displayName(), shownName(huge));
    file.path = "/home/user/notes.md";
    EXPECT_EQ(file.displayName(), "notes.md");
}

}  // namespace
