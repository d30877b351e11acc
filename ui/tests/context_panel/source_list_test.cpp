// The context mode, the source list's load and its one tap action, and the
// list the panel draws.

#include <QFile>
#include <gtest/gtest.h>

#include "context_fixture.hpp"
#include "core/errors/state_error.hpp"
#include "features/context_panel/context_preset_list_model.hpp"
#include "message_capture.hpp"
#include "qt_gtest_printers.hpp"
#include "wait_for_task.hpp"

namespace {

const QString modeFile = QStringLiteral("context_mode_preference/mode");

// Two sources (both included once loaded) and one preset that lists s2 and
// an id with no source.
class SourceListTest : public ::testing::Test {
protected:
    // The documents are stored before the start so that the first load finds them. The presets
    // load on their own, hence the second wait: without it a test could tap preset-p1 while the
    // preset list is still empty.
    void SetUp() override {
        fixture.storeSource("s1", "Notes", 100);
        fixture.storeSource("s2", "Plans", 20);
        fixture.storeDocument("context_presets/p1",
                              R"({"id":"p1","name":"Trip","sourceIds":["s2","ghost"],"description":"For travel",)"
                              R"("icon":null,"createdAt":"2024-01-01T08:00:00.000","updatedAt":"2024-01-01T08:00:00.000"})");
        ASSERT_TRUE(fixture.startWithSources(2));
        presets = fixture.session()->presetList();
        ASSERT_TRUE(processEventsUntil([&] { return presets->presets().size() == 1; }));
        selection = fixture.session()->mixer();
        mode = fixture.session()->contextMode();
        sources = fixture.session()->sourceList();
    }

    // Declared first and so destroyed last, after the shared pointers below have let go of objects
    // that work on its store.
    ContextFixture fixture;
    std::shared_ptr<ContextPresetList> presets;
    std::shared_ptr<ContextMixer> selection;
    std::shared_ptr<ContextModeSetting> mode;
    std::shared_ptr<ContextSourceListing> sources;
};

TEST_F(SourceListTest, ATapOnEachKindOfEntryInEachMode) {
    struct Case {
        ContextMode startMode;
        QString tapped;
        ContextMode mode;
        QList<QString> included;
        std::optional<QString> activePreset;
    };
    using enum ContextMode;
    // Two rows traced. Global, tap on s1: s1 and s2 are included, s1 flips off, s2 remains.
    // Anonymous, tap on s1: the panel showed nothing as included although both are still stored,
    // so the stored selections are dropped first and s1 flips on alone. A preset replaces the
    // selections with its own list, ghost among it although no such source exists.
    const std::vector<Case> cases{
        {none, "virtual-global-context", global, {"s1", "s2"}, std::nullopt},
        {anonymous, "virtual-global-context", global, {"s1", "s2"}, std::nullopt},
        {global, "virtual-anonymous-mode", anonymous, {}, std::nullopt},
        {none, "virtual-anonymous-mode", anonymous, {}, std::nullopt},
        {global, "preset-p1", none, {"s2", "ghost"}, "p1"},
        {anonymous, "preset-p1", none, {"s2", "ghost"}, "p1"},
        {global, "s1", none, {"s2"}, "p0"},     // only s1 flips; the active preset stays
        {anonymous, "s1", none, {"s1"}, "p0"},  // from what anonymous showed: nothing but s1
        {anonymous, "never-seen", none, {"never-seen"}, "p0"},
        {none, "s1", none, {"s2"}, "p0"},
        {none, "never-seen", none, {"s1", "s2", "never-seen"}, "p0"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE((toString(test.startMode) + " tap " + test.tapped).toStdString());
        // The cases share one fixture, so each starts by undoing what the one before left: both
        // sources on, the two other ids off, s1 locked.
        waitForTask(selection->selectAll({"s1", "s2"}));
        waitForTask(selection->clearAll({"ghost", "never-seen"}));
        waitForTask(selection->setLockedRelevance("s1", 0.8));
        mode->setMode(test.startMode);
        // No preset has the id p0; it is a marker that shows what the tap did to the active
        // preset. A tap on a mode clears it, a preset puts p1 in its place, a source leaves it. It
        // is set after the mode because a switch to anonymous drops the active preset.
        presets->activatePreset("p0");

        waitForTask(sources->toggleSource(test.tapped));
        EXPECT_EQ(mode->mode(), test.mode);
        EXPECT_EQ(selection->settings().includedSourceIds(), test.included);
        EXPECT_EQ(presets->activePresetId(), test.activePreset);
        EXPECT_NE(selection->settings().lockedRelevance.find("s1"), nullptr) << "locks are never touched";
    }
    // Read without waiting any further: when the task of a tap is done, the mode it chose is
    // already in the file.
    EXPECT_EQ(fixture.storedDocument(modeFile).dump(), R"({"value":"none"})");
}

// After a preset is applied, each way of leaving it leaves one entry of the
// presets section marked: the one in effect. A new conversation takes the
// anonymous mode as the home page does it, without a tap.
TEST_F(SourceListTest, ThePresetsSectionMarksOnlyWhatIsInEffectAfterAPreset) {
    struct Case {
        const char* after;
        std::function<void()> act;
        QString marked;
    };
    // The first case changes only the mode and never goes through toggleSource, so the switch
    // itself has to end the preset. The last one keeps the mark on the preset because a tap on a
    // source leaves the active preset alone.
    const std::vector<Case> cases{
        {"a new conversation", [&] { mode->setMode(ContextMode::anonymous); }, virtualAnonymousModeId},
        {"a tap on anonymous", [&] { waitForTask(sources->toggleSource(virtualAnonymousModeId)); },
         virtualAnonymousModeId},
        {"a tap on global", [&] { waitForTask(sources->toggleSource(virtualGlobalContextId)); },
         virtualGlobalContextId},
        {"a tap on a source", [&] { waitForTask(sources->toggleSource("s1")); }, "preset-p1"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.after);
        // Applied anew in each round, since the action of the round before may have ended it.
        waitForTask(sources->toggleSource("preset-p1"));
        test.act();
        // Fetched after the action, because the list is made anew when the state changes and an
        // earlier one would show the old marks.
        const PanelList& list = fixture.session()->list();
        QStringList marked;
        for (const ContextSource& entry : list.sources) {
            // Real sources can be included at the same time as a preset, so only entries of the
            // presets section are counted.
            if (isPresetSectionEntry(entry) && list.isSourceIncluded(entry.id)) {
                marked.append(entry.id);
            }
        }
        EXPECT_EQ(marked, QStringList({test.marked}));
    }
}

TEST_F(SourceListTest, ATapOnAPresetThatIsGoneFailsAndChangesNothing) {
    mode->setMode(ContextMode::global);
    // A try block rather than EXPECT_THROW, so that the message can be checked too. It names the
    // id without its prefix: preset-missing becomes missing.
    try {
        waitForTask(sources->toggleSource("preset-missing"));
        ADD_FAILURE() << "no error";
    } catch (const StateError& error) {
        EXPECT_STREQ(error.what(), "Bad state: Preset not found: missing");
    }
    // A preset that exists would have switched the mode to none and replaced the selections. Both
    // are as before, so the lookup has to come before the first change.
    EXPECT_EQ(mode->mode(), ContextMode::global);
    EXPECT_EQ(selection->settings().includedSourceIds(), QList<QString>({"s1", "s2"}));
}

TEST_F(SourceListTest, TheNextLoadDropsAPresetIdThatHasNoSourceAndKeepsSelectionsOfKnownOnes) {
    // The preset leaves s1 known but excluded and adds ghost, which has no source behind it.
    waitForTask(sources->toggleSource("preset-p1"));
    EXPECT_TRUE(selection->settings().isIncluded("ghost"));
    MessageCapture lines;
    waitForTask(sources->loadSources(QStringLiteral("user")));
    EXPECT_TRUE(lines.anyContains("📥 loadSources called with projectId: user (ignored - loading all)"));
    EXPECT_TRUE(lines.anyContains("🧹 Removed 1 stale selection entries"));
    EXPECT_FALSE(selection->settings().selections.contains("ghost"));
    // The load may drop ghost but has to keep the false entry of s1. Without that entry s1 would
    // count as never seen and be included again, giving s1 and s2 here.
    EXPECT_EQ(selection->settings().includedSourceIds(), QList<QString>({"s2"}));
}

// Whoever saves or deletes a source through the store, the list follows
// without anyone asking it to load again.
TEST_F(SourceListTest, TheListFollowsSourcesSavedAndDeletedThroughTheStore) {
    auto repository = fixture.objects.contextSourceRepository();
    ContextSource added;
    added.id = "s3";
    added.path = "Ideas";
    added.content = "Text of Ideas";
    // The end of the save means only that the document is stored. The list reads it again while
    // events are processed, so its size has to be waited for.
    waitForTask(repository->save(added));
    ASSERT_TRUE(processEventsUntil([&] { return sources->sources().size() == 3; }));
    EXPECT_EQ(sources->sources().back().path, "Ideas");
    // A wait of its own, because the new source can be in the list before its mixer entry has been
    // made.
    EXPECT_TRUE(processEventsUntil([&] { return selection->settings().isIncluded("s3"); })) << "a new source is included";

    waitForTask(repository->remove("s1"));
    ASSERT_TRUE(processEventsUntil([&] { return sources->sources().size() == 2; }));
    EXPECT_EQ(sources->sources().front().id, "s2");
}

TEST_F(SourceListTest, ADamagedDocumentIsSkippedAndTheOthersLoad) {
    // The text is valid JSON but lacks a required field. One such document is left out without
    // turning the load into a failed one, so the error stays unset and both healthy sources are
    // there.
    fixture.storeDocument("context_sources/bad", R"({"id":"bad"})");  // no path
    waitForTask(sources->loadSources());
    EXPECT_EQ(sources->sources().size(), 2);
    EXPECT_FALSE(sources->isLoading());
    EXPECT_FALSE(sources->error().has_value());
}

// A source that cannot be listed for now still has its document; its mixer
// settings wait for it to be mended. Only ids with no document are stale.
TEST_F(SourceListTest, ASkippedSourceKeepsItsMixerSettings) {
    struct Case {
        const char* name;
        QString file;
        QByteArray content;
    };
    // The cases show that an id counts as present by either of two signs. In an empty or cut short
    // file only the file name s1 can give it; in the copy named "s1 (conflict)" only the id inside
    // can. A cleanup that looked at one of them alone would drop the settings in the other case.
    const std::vector<Case> cases{
        {"damaged", "context_sources/s1", R"({"id":"s1"})"},
        {"cut short", "context_sources/s1", R"({"id":"s1","type":"snip)"},
        {"empty", "context_sources/s1", ""},
        {"named unlike its id", "context_sources/s1", R"({"id":"s1-renamed","type":"snippet","path":"Notes"})"},
        {"only a copy under another name", "context_sources/s1 (conflict)",
         R"({"id":"s1","type":"snippet","path":"Notes"})"},
    };
    const QByteArray healthy = fixture.root.read("context_sources/s1");
    // Lock, mute and solo are set because the selection alone proves little: a source whose
    // settings were dropped is included again by default when it comes back, but without these
    // three.
    waitForTask(selection->setLockedRelevance("s1", 0.5));
    waitForTask(selection->toggleMute("s1"));
    waitForTask(selection->toggleSolo("s1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In this case the copy has to be the only document with the id, so the original is
        // removed first. ASSERT, because with the original still there the case would test
        // nothing.
        if (c.file != "context_sources/s1") {
            ASSERT_TRUE(QFile::remove(fixture.root.filePath("context_sources/s1")));
        }
        fixture.storeDocument(c.file, c.content);
        waitForTask(sources->loadSources());
        EXPECT_EQ(sources->sources().size(), 1) << "the source is not listed";
        const MixerSettings& kept = selection->settings();
        EXPECT_TRUE(kept.isIncluded("s1"));
        ASSERT_TRUE(kept.lockedRelevance.contains("s1"));
        EXPECT_EQ(kept.lockedRelevance.at("s1"), 0.5);
        EXPECT_TRUE(kept.isMuted("s1"));
        EXPECT_TRUE(kept.isSoloed("s1"));
        // The file is checked as well as the memory, since a cleanup that wrote its result would
        // lose the settings for the next run.
        const Json stored = fixture.storedDocument("context_source_selections/selections");
        EXPECT_TRUE(stored["selections"].contains("s1"));
        EXPECT_TRUE(stored["lockedRelevance"].contains("s1"));

        // Needed for the copy: if it stayed beside the restored original, two documents would hold
        // the id s1. In the other cases the restored text goes to the same path anyway.
        QFile::remove(fixture.root.filePath(c.file));
        fixture.storeDocument("context_sources/s1", healthy);
        waitForTask(sources->loadSources());
        EXPECT_EQ(sources->sources().size(), 2) << "mended, it is back with its settings";
        EXPECT_TRUE(selection->settings().isMuted("s1"));
    }
}

TEST_F(SourceListTest, AFailedLoadKeepsTheListAndSetsTheError) {
    *fixture.storeUnreachable = true;
    MessageCapture lines;
    waitForTask(sources->loadSources());
    // The store fails only after SetUp has loaded two sources, so there is a list to keep. A
    // failed load must neither empty it nor leave the loading flag up.
    EXPECT_EQ(sources->sources().size(), 2);
    EXPECT_FALSE(sources->isLoading());
    ASSERT_TRUE(sources->error().has_value());
    // Only the start is compared, as the rest is the text of the underlying error.
    EXPECT_TRUE(sources->error()->startsWith("Failed to load context sources: "));
    EXPECT_TRUE(lines.anyContains("❌ loadSources error: "));
}

TEST_F(SourceListTest, ThePanelListMergesModesPresetsAndSourcesAndHidesSelectionsInAnonymousMode) {
    ContextWeights weights;
    weights.set("s1", 0.7);
    fixture.session()->showWeights(weights);
    mode->setMode(ContextMode::global);
    // A pointer and not a reference, so that it can be set to the new list further down.
    const PanelList* list = &fixture.session()->list();
    QStringList ids;
    for (const ContextSource& entry : list->sources) {
        ids.append(entry.id);
    }
    // The order is fixed: the two modes, then the presets with "preset-" before their id, then the
    // sources. For a preset the name is shown as the title and the description as the content.
    EXPECT_EQ(ids, QStringList({"virtual-anonymous-mode", "virtual-global-context", "preset-p1", "s1", "s2"}));
    EXPECT_EQ(list->sources.at(2).displayName(), "Trip");
    EXPECT_EQ(list->sources.at(2).content, QString("For travel"));
    EXPECT_TRUE(list->isSourceIncluded("virtual-global-context"));
    EXPECT_FALSE(list->isSourceIncluded("preset-p1"));
    // s1 with 100 tokens and s2 with 20. A source without a weight gives no value rather than 0,
    // so the panel can tell the two apart.
    EXPECT_EQ(list->totalIncludedTokens(), 120);
    EXPECT_EQ(list->getWeight("s1"), 0.7);
    EXPECT_EQ(list->getWeight("s2"), std::nullopt);

    mode->setMode(ContextMode::anonymous);
    // Activated after the switch to anonymous, which would otherwise have dropped it. Each mark
    // follows its own state, so the mode and the preset are both marked, while the sources count
    // as excluded and the tokens come to 0.
    presets->activatePreset("p1");
    list = &fixture.session()->list();  // made anew after the changes
    EXPECT_TRUE(list->isSourceIncluded("virtual-anonymous-mode"));
    EXPECT_TRUE(list->isSourceIncluded("preset-p1"));
    EXPECT_FALSE(list->isSourceIncluded("s1"));
    EXPECT_EQ(list->totalIncludedTokens(), 0);
    EXPECT_EQ(selection->settings().includedSourceIds(), QList<QString>({"s1", "s2"})) << "stored selections stay";
}

TEST(ContextModeTest, AStoredModeNamedGlobalOrNoneIsLoaded) {
    for (const auto& [stored, expected] : std::vector<std::pair<QByteArray, ContextMode>>{
             {R"({"value":"global"})", ContextMode::global}, {R"({"value":"none"})", ContextMode::none}}) {
        SCOPED_TRACE(stored.toStdString());
        ContextFixture fixture;
        fixture.storeDocument(modeFile, stored);
        auto mode = fixture.session()->contextMode();
        // Checked before events are processed, so the stored mode cannot have been applied yet; it
        // arrives in the wait below.
        EXPECT_EQ(mode->mode(), ContextMode::anonymous) << "every run starts anonymous";
        ASSERT_TRUE(processEventsUntil([&] { return mode->mode() == expected; }));
    }
}

TEST(ContextModeTest, TheHomePagesSwitchToAnonymousWinsWhicheverFinishesFirst) {
    for (bool switchBeforeLoadEnds : {true, false}) {
        SCOPED_TRACE(switchBeforeLoadEnds ? "switch first" : "load first");
        ContextFixture fixture;
        fixture.storeDocument(modeFile, R"({"value":"global"})");
        auto mode = fixture.session()->contextMode();
        if (!switchBeforeLoadEnds) {
            ASSERT_TRUE(processEventsUntil([&] { return mode->mode() == ContextMode::global; }));
        }
        // With the switch first, the load is still under way and will find global in the file,
        // which must not replace the choice made meanwhile. With the load first, this is an
        // ordinary change.
        mode->setMode(ContextMode::anonymous);
        // The write waits for the load, so the stored value tells that the load is over.
        ASSERT_TRUE(processEventsUntil(
            [&] { return fixture.storedDocument(modeFile).dump() == R"({"value":"anonymous"})"; }));
        EXPECT_EQ(mode->mode(), ContextMode::anonymous);
    }
}

TEST(ContextModeTest, AStartInAnonymousModeClearsTheSelectionsOfRealSources) {
    // No document, anonymous, a name of no mode, a value that is not a text.
    for (const QByteArray& stored : {QByteArray(), QByteArray(R"({"value":"anonymous"})"),
                                    QByteArray(R"({"value":"everything"})"), QByteArray(R"({"value":5})")}) {
        SCOPED_TRACE(stored.toStdString());
        ContextFixture fixture;
        if (!stored.isNull()) {
            fixture.storeDocument(modeFile, stored);
        }
        fixture.storeDocument("context_source_selections/selections", R"({"selections":{"s1":true,"g":true}})");
        // The mixer alone: no source list drops the stale selections.
        auto selection = std::make_shared<ContextMixer>(fixture.objects.store());
        const ContextSource real{"s1", ContextSourceType::snippet, "Notes"};
        const ContextSource global{"g", ContextSourceType::globalContext, "Global Context (All)"};
        MessageCapture lines;
        // The mode gets its sources through a function, here a fixed pair. Of the two only s1 is
        // to be cleared: g has the type of the global context, keeps its selection and is not in
        // the count of 1.
        ContextModeSetting mode(fixture.objects.store(), selection, [&] { return QList{real, global}; });
        // Both conditions are needed: before the mixer has loaded, s1 is not included either,
        // simply because it is absent. The key being there with the value false shows that the
        // clearing took place.
        ASSERT_TRUE(processEventsUntil([&] { return selection->settings().selections.contains("s1") &&
                                                    !selection->settings().isIncluded("s1"); }));
        EXPECT_EQ(mode.mode(), ContextMode::anonymous);
        EXPECT_TRUE(selection->settings().isIncluded("g"));
        EXPECT_TRUE(lines.anyContains("🧹 Cleared 1 source selections for anonymous mode on startup"));
        // Only the number 5 is a failed load, and it is the one stored text with that digit. An
        // unknown mode name falls back to anonymous without the warning.
        EXPECT_EQ(lines.anyContains("⚠️ Failed to load context mode preference: "), stored.contains("5"));
    }
}

}  // namespace
