// The router synchronisation against a recording registry on a fake clock:
// settling, coalescing, forced runs, overlapping runs, the capacity of the
// router and failed registrations.

#include <gtest/gtest.h>

#include "context_fixture.hpp"
#include "message_capture.hpp"
#include "qt_gtest_printers.hpp"
#include "wait_for_task.hpp"

namespace {

using namespace std::chrono_literals;

// Lets a test see whether a task has ended without waiting for it. The flag must outlive the task,
// which writes to it at its end.
QCoro::Task<> markWhenDone(QCoro::Task<> task, bool* done) {
    co_await std::move(task);
    *done = true;
}

class RouterSyncTest : public ::testing::Test {
protected:
    // Stores the sources s1..sN named "Source 1".. and starts the session;
    // the synchronisation is made by the test.
    void start(int count) {
        for (int i = 1; i <= count; ++i) {
            fixture.storeSource(QStringLiteral("s%1").arg(i), QStringLiteral("Source %1").arg(i));
        }
        ASSERT_TRUE(fixture.startWithSources(count));
        selection = fixture.session()->mixer();
    }

    std::shared_ptr<ContextRouterSync> sync() { return fixture.objects.contextRouterSync(); }

    // The calls since the last look, as "clear" and "push <id>".
    QStringList newCalls() {
        // Reading moves the mark forward, so each call is reported once. Tests also call this and
        // ignore the result, to drop the calls made by the setup before the part they check.
        QStringList calls;
        const auto& all = fixture.registry->calls();
        for (qsizetype i = seen; i < all.size(); ++i) {
            calls.append(all[i].function == "clear" ? QStringLiteral("clear") : "push " + all[i].sourceId);
        }
        seen = all.size();
        return calls;
    }

    ContextFixture fixture;
    std::shared_ptr<ContextMixer> selection;
    qsizetype seen = 0;
};

TEST_F(RouterSyncTest, CreationSyncsAtOnceWithDisplayNamesAndTheStoresSourcesDirectory) {
    start(2);
    MessageCapture lines;
    sync();
    // No clock is advanced and no event loop is run before this check, so the first run must
    // happen while the synchronisation is being made.
    EXPECT_EQ(newCalls(), QStringList({"clear", "push s1", "push s2"}));
    // Entry 0 is the clear, so entry 1 is the first registration.
    const auto& push = fixture.registry->calls().at(1);
    EXPECT_EQ(push.label, "Source 1");
    EXPECT_EQ(push.sourcesDir, fixture.root.filePath("context_sources"));
    EXPECT_EQ(lines.lines().mid(0, 3), QStringList({"\n🔄 CONTEXT ROUTER SYNC", "   Previous: 0 sources",
                                                    "   Current: 2 sources"}));
    EXPECT_TRUE(lines.anyContains("🧹 Clearing old context from router..."));
    EXPECT_EQ(lines.lines().last(), "✅ Context Router synced: 2 sources");
}

TEST_F(RouterSyncTest, QuickChangesSettleIntoOneRunWithTheLastSelection) {
    start(3);
    sync();
    newCalls();
    waitForTask(selection->toggle("s1"));
    fixture.scheduler->advance(200ms);
    waitForTask(selection->toggle("s2"));
    // 499 ms have passed since the first change but only 299 since the second, so nothing may run
    // yet. The next millisecond completes the wait, and one run registers the s3 that is left.
    fixture.scheduler->advance(299ms);
    EXPECT_TRUE(newCalls().isEmpty()) << "each change restarts the 300 ms";
    fixture.scheduler->advance(1ms);
    EXPECT_EQ(newCalls(), QStringList({"clear", "push s3"}));

    // Out and in again within the settle time: the router already holds it.
    waitForTask(selection->toggle("s3"));
    waitForTask(selection->toggle("s3"));
    fixture.scheduler->advance(300ms);
    EXPECT_TRUE(newCalls().isEmpty());
}

TEST_F(RouterSyncTest, MuteSoloAndLockChangesMakeNoNativeCall) {
    start(2);
    sync();
    newCalls();
    waitForTask(selection->toggleMute("s1"));
    waitForTask(selection->toggleSolo("s2"));
    waitForTask(selection->setLockedRelevance("s1", 0.9));
    // Well past the 300 ms settle time, so a run that was merely waiting would have shown itself.
    fixture.scheduler->advance(1000ms);
    EXPECT_TRUE(newCalls().isEmpty());
}

TEST_F(RouterSyncTest, AForcedRunAlwaysClearsAndRegistersAgain) {
    start(2);
    auto routerSync = sync();
    newCalls();
    // The selection is the one the router already holds. A settled change would make no call here,
    // but a forced run does.
    waitForTask(routerSync->forceResync());
    EXPECT_EQ(newCalls(), QStringList({"clear", "push s1", "push s2"}));

    waitForTask(selection->clearAll({"s1", "s2"}));
    fixture.scheduler->advance(300ms);
    // An emptied selection leaves only the clear, with nothing to register after it.
    EXPECT_EQ(newCalls(), QStringList({"clear"}));
    waitForTask(routerSync->forceResync());
    EXPECT_EQ(newCalls(), QStringList({"clear"})) << "an empty selection still clears";
}

TEST_F(RouterSyncTest, OverlappingRunsEndWithTheLastSelectionEachSourceOnce) {
    start(3);
    auto routerSync = sync();
    newCalls();
    // From here each call to the registry stays unanswered until the test releases it, which holds
    // a run at a chosen point.
    fixture.registry->holdAnswers(true);

    waitForTask(selection->toggle("s1"));  // {s2, s3}
    fixture.scheduler->advance(300ms);     // a debounced run starts and waits on its clear
    // The one held call is the clear of the debounced run. Its registrations cannot start before
    // that is answered.
    ASSERT_EQ(fixture.registry->heldCount(), 1);
    bool forcedDone = false;
    auto forced = markWhenDone(routerSync->forceResync(), &forcedDone);
    waitForTask(selection->toggle("s2"));  // {s3}
    fixture.scheduler->advance(300ms);     // joins the forced request
    waitForTask(selection->toggle("s1"));  // {s1, s3}, settles later
    EXPECT_FALSE(forcedDone);

    // Each answer lets the run make its next call, which is held in turn. When none is left, the
    // clock moves on so that the last change can settle, and the loop goes on if that starts new
    // calls.
    while (fixture.registry->heldCount() > 0) {
        fixture.registry->releaseNext();
        if (fixture.registry->heldCount() == 0) {
            fixture.scheduler->advance(300ms);
        }
    }
    EXPECT_TRUE(forcedDone);
    // The first run goes to its end; the forced and the debounced requests
    // made meanwhile are served by one run with the selection of its start;
    // the last change settles on what the router already holds.
    EXPECT_EQ(newCalls(), QStringList({"clear", "push s2", "push s3", "clear", "push s1", "push s3"}));
    EXPECT_EQ(fixture.registry->registered(), QList<QString>({"s1", "s3"}));
}

TEST_F(RouterSyncTest, SevenIncludedSourcesLeaveTheLastFiveInListOrder) {
    start(7);
    MessageCapture lines;
    sync();
    EXPECT_EQ(fixture.registry->pushedIds(), QList<QString>({"s1", "s2", "s3", "s4", "s5", "s6", "s7"}));
    // The router keeps five. Registering in list order pushes out s1 and s2, while the log line
    // still counts all seven included sources.
    EXPECT_EQ(fixture.registry->registered(), QList<QString>({"s3", "s4", "s5", "s6", "s7"}));
    EXPECT_EQ(lines.lines().last(), "✅ Context Router synced: 7 sources");
}

TEST_F(RouterSyncTest, AFailedRegistrationIsLoggedAndTheOthersGoOn) {
    start(3);
    fixture.registry->failPushOf("s2");
    MessageCapture lines;
    sync();
    EXPECT_EQ(fixture.registry->registered(), QList<QString>({"s1", "s3"}));
    EXPECT_TRUE(lines.anyContains("   ❌ Failed to register Source 2: Context source file not found: s2"));
    // The count is that of the included sources and not of the registrations that worked, which
    // here are two.
    EXPECT_EQ(lines.lines().last(), "✅ Context Router synced: 3 sources");
    newCalls();
    // Muting changes no included source but makes the synchronisation compare again. A run
    // regarded as failed would be repeated at this point.
    waitForTask(selection->toggleMute("s1"));
    fixture.scheduler->advance(300ms);
    EXPECT_TRUE(newCalls().isEmpty()) << "the run counted as completed";
}

TEST_F(RouterSyncTest, WithoutARouterEveryRunFailsAndTheNextTriesAgain) {
    start(1);
    fixture.registry->failEveryCall(true);
    MessageCapture lines;
    auto routerSync = sync();
    EXPECT_TRUE(lines.anyContains("❌ Failed to sync context to router: Context Router not initialized"));
    newCalls();
    // The same change that makes no call after a completed run brings a new try here, because the
    // failed run is not taken as what the router holds.
    waitForTask(selection->toggleMute("s1"));
    fixture.scheduler->advance(300ms);
    // The run ends at the failed clear, so no registration follows it.
    EXPECT_EQ(newCalls(), QStringList({"clear"}));
    waitForTask(routerSync->forceResync());  // completes although it failed
    EXPECT_EQ(newCalls(), QStringList({"clear"}));
}

TEST_F(RouterSyncTest, AnIncludedIdWithoutASourceIsCountedButNotRegistered) {
    start(1);
    // The included ids are now s1 and ghost, but only s1 has a stored source to register.
    waitForTask(selection->selectAll({"ghost"}));
    MessageCapture lines;
    sync();
    EXPECT_EQ(fixture.registry->pushedIds(), QList<QString>({"s1"}));
    EXPECT_TRUE(lines.anyContains("   Current: 2 sources"));
    EXPECT_EQ(lines.lines().last(), "✅ Context Router synced: 2 sources");
}

TEST_F(RouterSyncTest, EnteringAnonymousModeClearsTheRouterUntilTheModeChanges) {
    start(2);
    sync();
    newCalls();
    auto mode = fixture.session()->contextMode();
    mode->setMode(ContextMode::anonymous);
    EXPECT_EQ(newCalls(), QStringList({"clear"})) << "at once, without the settle time";
    // Takes s1 out while the mode is anonymous. The change is not lost: leaving the mode registers
    // s2 alone.
    waitForTask(selection->toggle("s1"));
    waitForTask(selection->toggleMute("s2"));
    fixture.scheduler->advance(300ms);
    EXPECT_TRUE(newCalls().isEmpty()) << "nothing is registered while anonymous";
    mode->setMode(ContextMode::none);
    // Leaving the mode also acts at once, with no advance of the clock in between.
    EXPECT_EQ(newCalls(), QStringList({"clear", "push s2"}));
}

TEST_F(RouterSyncTest, DisposeCancelsThePendingTimer) {
    start(1);
    auto routerSync = sync();
    newCalls();
    waitForTask(selection->toggle("s1"));
    routerSync->dispose();
    fixture.scheduler->advance(300ms);
    EXPECT_TRUE(newCalls().isEmpty());
    // Nothing is left waiting on the clock, so the timer was taken away and not just left to fire
    // without effect.
    EXPECT_EQ(fixture.scheduler->pendingCount(), 0);
}

}  // namespace
