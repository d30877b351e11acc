// The context state follows the store: a mixer document, a mode and presets
// that someone else writes or deletes through the store show without anyone
// making the state anew, and actions after that apply to what was read.

#include <gtest/gtest.h>

#include "context_fixture.hpp"
#include "qt_gtest_printers.hpp"
#include "wait_for_task.hpp"

namespace {

Json parsed(const char* json) { return Json::parse(json); }

TEST(StoreFollowingTest, DocumentsWrittenOrDeletedByOthersAreReadAgain) {
    ContextFixture fixture;
    fixture.storeSource("a", "Architecture");
    fixture.storeSource("b", "Billing");
    fixture.storeDocument("context_presets/p1",
                          R"({"id":"p1","name":"Backend","sourceIds":["a"],"description":null,"icon":null,)"
                          R"("createdAt":"2026-01-02T10:00:00.000","updatedAt":"2026-01-02T10:00:00.000"})");
    ASSERT_TRUE(fixture.startWithSources(2));
    auto selection = fixture.session()->mixer();
    auto presets = fixture.session()->presetList();
    auto mode = fixture.session()->contextMode();
    auto sources = fixture.session()->sourceList();
    ASSERT_TRUE(processEventsUntil([&] { return presets->presets().size() == 1; }));
    waitForTask(sources->toggleSource("preset-p1"));
    ASSERT_EQ(presets->activePresetId(), std::optional<QString>("p1"));

    DocumentStore& store = fixture.objects.store()->store();
    store.set("context_source_selections", "selections",
              parsed(R"({"selections":{"a":false,"b":true},"lockedRelevance":{"b":0.4},)"
                     R"("mutedSources":[],"soloedSources":["b"]})"));
    store.set("context_mode_preference", "mode", parsed(R"({"value":"global"})"));
    store.removeCollection("context_presets");
    store.set("context_presets", "p2",
              parsed(R"({"id":"p2","name":"Writing","sourceIds":["b"],"description":null,"icon":null,)"
                     R"("createdAt":"2026-01-03T10:00:00.000","updatedAt":"2026-01-03T10:00:00.000"})"));
    EXPECT_FALSE(presets->activePresetId()) << "the active preset's document is gone";

    ASSERT_TRUE(processEventsUntil([&] {
        return !selection->isLoading() && !presets->isLoading() && !mode->isLoading() &&
               !sources->isLoading();
    }));
    EXPECT_EQ(selection->settings().includedSourceIds(), QList<QString>{"b"});
    EXPECT_TRUE(selection->settings().isSoloed("b"));
    EXPECT_EQ(*selection->settings().lockedRelevance.find("b"), 0.4);
    EXPECT_EQ(mode->mode(), ContextMode::global);
    ASSERT_EQ(presets->presets().size(), 1);
    EXPECT_EQ(presets->presets()[0].name, "Writing");

    // A mixer document without an entry for a listed source: the source is
    // included again, as one never seen before is.
    store.remove("context_source_selections", "selections");
    ASSERT_TRUE(processEventsUntil([&] {
        return !selection->isLoading() && !sources->isLoading() &&
               selection->settings().selections.contains("a") && selection->settings().selections.contains("b");
    }));
    EXPECT_EQ(selection->settings().includedSourceIds(), QList<QString>({"a", "b"}));
    EXPECT_FALSE(selection->settings().isSoloed("b"));

    // An action applies to what was read, and the store keeps it.
    waitForTask(selection->toggleMute("a"));
    EXPECT_EQ(fixture.storedDocument("context_source_selections/selections")["mutedSources"].dump(), R"(["a"])");
}

// A write of its own is not read back over a change made meanwhile.
TEST(StoreFollowingTest, OwnWritesAreNotReadBack) {
    ContextFixture fixture;
    fixture.storeSource("a", "Architecture");
    ASSERT_TRUE(fixture.startWithSources(1));
    auto selection = fixture.session()->mixer();
    auto mode = fixture.session()->contextMode();
    waitForTask(selection->toggleSolo("a"));
    mode->setMode(ContextMode::global);
    EXPECT_FALSE(selection->isLoading());
    EXPECT_FALSE(mode->isLoading());
    EXPECT_TRUE(selection->settings().isSoloed("a"));
    EXPECT_EQ(mode->mode(), ContextMode::global);
}

}  // namespace
