// The mixer state: its operations, what they store, the older stored form,
// and operations that arrive before the stored state has been read.

#include <gtest/gtest.h>

#include "context_fixture.hpp"
#include "message_capture.hpp"
#include "qt_gtest_printers.hpp"
#include "wait_for_task.hpp"

namespace {

// The collection and the document id joined by a slash, which is also the path of the file below
// the store's root. The tests use it both to seed a document and to look at what the mixer wrote.
const QString selectionsFile = QStringLiteral("context_source_selections/selections");

// The mixer alone, over the fixture's store: no source list drops the
// settings of ids without a stored source.
std::shared_ptr<ContextMixer> mixerAlone(ContextFixture& fixture) {
    return std::make_shared<ContextMixer>(fixture.objects.store());
}

// Processes events until the load has ended, so that the operations of a test apply to what was
// read and do not queue behind it. A timeout is recorded with EXPECT, since ASSERT returns without
// a value and cannot stand in a function that returns one; the caller then goes on with a mixer
// that is still loading.
std::shared_ptr<ContextMixer> loadedSelection(ContextFixture& fixture) {
    auto selection = mixerAlone(fixture);
    EXPECT_TRUE(processEventsUntil([&] { return !selection->isLoading(); }));
    return selection;
}

TEST(SelectionTest, StartsLoadingAndWithoutADocumentWritesNothingUntilTheFirstChange) {
    ContextFixture fixture;
    auto selection = mixerAlone(fixture);
    // The load ends only while events are processed, so right after construction the flag has to
    // be up.
    EXPECT_TRUE(selection->isLoading());
    ASSERT_TRUE(processEventsUntil([&] { return !selection->isLoading(); }));
    EXPECT_TRUE(selection->settings().selections.isEmpty());
    EXPECT_TRUE(fixture.root.read(selectionsFile).isNull());

    // An id not seen before becomes included in memory only. The toggleMute below then writes the
    // whole state, which is how "a":true reaches the file without an operation of its own, while b
    // is muted without getting an entry in selections.
    waitForTask(selection->initializeSourceIfNeeded("a"));
    EXPECT_TRUE(selection->settings().isIncluded("a"));
    EXPECT_TRUE(fixture.root.read(selectionsFile).isNull()) << "initialising alone must not write";

    waitForTask(selection->toggleMute("b"));
    EXPECT_EQ(fixture.storedDocument(selectionsFile).dump(),
              R"({"selections":{"a":true},"lockedRelevance":{},"mutedSources":["b"],"soloedSources":[]})");
}

TEST(SelectionTest, OperationsChangeOnlyTheirOwnCollectionAndEveryOneIsStored) {
    ContextFixture fixture;
    auto selection = loadedSelection(fixture);
    // Traced: a goes from absent to true; b and c to true, then both to false. The lock on x is
    // cut from 1.7 to 1.0 and the one on a raised from -0.2 to 0.0; the lock on c is set and
    // removed again. Solo goes on and off for a and stays on for b.
    waitForTask(selection->toggle("a"));                      // absent -> included
    waitForTask(selection->selectAll({"b", "c"}));
    waitForTask(selection->clearAll({"b"}));                  // stays, set to false
    waitForTask(selection->toggle("c"));                      // included -> excluded
    waitForTask(selection->setLockedRelevance("x", 1.7));     // clamped, not included
    waitForTask(selection->setLockedRelevance("a", -0.2));
    waitForTask(selection->setLockedRelevance("c", 0.5));
    waitForTask(selection->unlockRelevance("c"));
    waitForTask(selection->toggleSolo("a"));
    waitForTask(selection->toggleSolo("b"));
    waitForTask(selection->toggleSolo("a"));
    waitForTask(selection->toggleMute("c"));

    const MixerSettings& settings = selection->settings();
    EXPECT_EQ(settings.includedSourceIds(), QList<QString>({"a"}));
    // Switched-off ids keep their key with the value false. That tells them from ids never seen,
    // which initializeSourceIfNeeded would include.
    EXPECT_EQ(settings.selections.keys(), QList<QString>({"a", "b", "c"}));
    EXPECT_FALSE(settings.isIncluded("x"));
    EXPECT_FALSE(settings.isSoloed("a"));
    EXPECT_TRUE(settings.isSoloed("b"));
    EXPECT_TRUE(settings.isMuted("c"));
    // The text is compared exactly, so the order of the keys counts too: x was locked before a and
    // stands before it.
    EXPECT_EQ(fixture.storedDocument(selectionsFile).dump(),
              R"({"selections":{"a":true,"b":false,"c":false},"lockedRelevance":{"x":1.0,"a":0.0},)"
              R"("mutedSources":["c"],"soloedSources":["b"]})");
}

TEST(SelectionTest, StaleCleanupRemovesAnIdFromAllFourCollectionsAndWritesOnlyWhenItRemovedSome) {
    ContextFixture fixture;
    fixture.storeDocument(selectionsFile, R"({"selections":{"a":true,"gone":true},"lockedRelevance":{"gone":0.4,"a":1},)"
                                          R"("mutedSources":["gone"],"soloedSources":["gone","a"]})");
    auto selection = loadedSelection(fixture);
    // The seeded text says "a":1 where the mixer writes 1.0, so even a rewrite of unchanged
    // settings would show in the raw bytes.
    const QByteArray before = fixture.root.read(selectionsFile);

    EXPECT_EQ(waitForTask(selection->cleanupStaleSelections({"a", "gone"})), 0);
    EXPECT_EQ(fixture.root.read(selectionsFile), before);

    MessageCapture lines;
    // The id leaves four collections but the result is 1: it does not count one removal per
    // collection.
    EXPECT_EQ(waitForTask(selection->cleanupStaleSelections({"a"})), 1);
    EXPECT_TRUE(lines.anyContains("🧹 Cleaning up 1 stale selection entries"));
    EXPECT_EQ(fixture.storedDocument(selectionsFile).dump(),
              R"({"selections":{"a":true},"lockedRelevance":{"a":1.0},"mutedSources":[],"soloedSources":["a"]})");
}

TEST(SelectionTest, TheOlderFlatFormIsReadAndStoredAgainInTheCurrentForm) {
    ContextFixture fixture;
    fixture.storeDocument(selectionsFile, R"({"s1":true,"s2":false})");
    // The capture has to exist before the mixer, because the line about the migration is printed
    // during the load.
    MessageCapture lines;
    auto selection = loadedSelection(fixture);
    EXPECT_EQ(selection->settings().includedSourceIds(), QList<QString>({"s1"}));
    EXPECT_EQ(selection->settings().selections.keys(), QList<QString>({"s1", "s2"}));
    EXPECT_TRUE(lines.anyContains("📦 Migrated old selection format to new format"));
    // No operation was called, so the load itself must have written the new form. The three
    // collections the flat form does not have come out empty.
    EXPECT_EQ(fixture.storedDocument(selectionsFile).dump(),
              R"({"selections":{"s1":true,"s2":false},"lockedRelevance":{},"mutedSources":[],"soloedSources":[]})");
}

TEST(SelectionTest, AStoredValueOfTheWrongKindFailsTheWholeLoad) {
    // In turn: a text for a selection, a text for a lock, a number among the muted ids, a number
    // in the older flat form, and a list where the selections object belongs.
    for (const char* document : {R"({"selections":{"a":"yes"}})", R"({"selections":{},"lockedRelevance":{"a":"high"}})",
                                 R"({"selections":{},"mutedSources":[1]})", R"({"a":1})",
                                 R"({"selections":[]})"}) {
        SCOPED_TRACE(document);
        ContextFixture fixture;
        fixture.storeDocument(selectionsFile, document);
        MessageCapture lines;
        // A failed load ends the loading state as well, otherwise this wait would time out; the
        // mixer is then left with empty settings.
        auto selection = loadedSelection(fixture);
        EXPECT_TRUE(selection->settings().selections.isEmpty());
        EXPECT_TRUE(selection->settings().lockedRelevance.isEmpty());
        EXPECT_TRUE(lines.anyContains("⚠️ Failed to load context source selections: "));
        EXPECT_EQ(fixture.root.read(selectionsFile), QByteArray(document)) << "a failed load rewrites nothing";
    }
}

TEST(SelectionTest, OperationsBeforeTheLoadEndsApplyInOrderOnTopOfWhatWasRead) {
    ContextFixture fixture;
    fixture.storeDocument(selectionsFile, R"({"selections":{"a":true,"b":false},"lockedRelevance":{"a":0.3},)"
                                          R"("mutedSources":[],"soloedSources":[]})");
    auto selection = mixerAlone(fixture);
    ASSERT_TRUE(selection->isLoading());

    // Issued while the stored state is still being read.
    auto first = selection->toggle("b");
    auto second = selection->initializeSourceIfNeeded("new");
    auto third = selection->initializeSourceIfNeeded("a");  // known once the load has ended: stays
    auto fourth = selection->toggleMute("a");
    auto fifth = selection->clearAll({"a"});
    EXPECT_TRUE(selection->settings().selections.isEmpty()) << "nothing applies to the half-known state";
    EXPECT_TRUE(fixture.root.read(selectionsFile).contains("\"b\":false")) << "nothing written before the read";

    // The operations run in the order they were called, so when the last is done the four before
    // it are done too.
    waitForTask(std::move(fifth));
    EXPECT_FALSE(selection->isLoading());
    const MixerSettings& settings = selection->settings();
    EXPECT_EQ(settings.includedSourceIds(), QList<QString>({"b", "new"}));
    EXPECT_FALSE(settings.isIncluded("a"));
    EXPECT_TRUE(settings.isMuted("a"));
    // The lock came from the document and no operation touched it; it would be missing if the
    // operations had applied to the empty state. The pointer is checked with ASSERT because the
    // next line dereferences it.
    ASSERT_NE(settings.lockedRelevance.find("a"), nullptr);
    EXPECT_EQ(*settings.lockedRelevance.find("a"), 0.3);
    EXPECT_EQ(fixture.storedDocument(selectionsFile).dump(),
              R"({"selections":{"a":false,"b":true,"new":true},"lockedRelevance":{"a":0.3},)"
              R"("mutedSources":["a"],"soloedSources":[]})");
}

TEST(SelectionTest, AssemblyFeedbackReplacesItsStateWholesale) {
    ContextFixture fixture;
    auto session = fixture.session();
    MessageCapture lines;
    ContextWeights map;
    map.set("b", 0.456);
    map.set("a", 1.0);
    session->showWeights(map);
    // The weights keep the order in which they were set, b before a, and the printed lines follow
    // it with two decimals: 0.456 appears as 0.46.
    EXPECT_EQ(session->list().weights.keys(), QList<QString>({"b", "a"}));
    EXPECT_EQ(lines.lines(), QStringList({"📊 Updating context weights: 2 entries", "   b: 0.46", "   a: 1.00"}));

    session->showOverflowed({"x", "y"});
    EXPECT_EQ(session->overflowed(), QSet<QString>({"x", "y"}));
    EXPECT_EQ(lines.lines().last(), "⚠️ Overflowed sources (locked but couldn't fit): [x, y]");
    // The count is taken before the call, so the check below catches a line of whatever text.
    const qsizetype printed = lines.lines().size();
    session->showOverflowed({});
    EXPECT_TRUE(session->overflowed().isEmpty());
    EXPECT_EQ(lines.lines().size(), printed) << "an empty list clears without a line";
}

}  // namespace
