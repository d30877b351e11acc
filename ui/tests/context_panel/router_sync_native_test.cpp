// The router synchronisation against the real native core: after a run of
// selection changes, debounced and forced, overlapping each other, an
// assembly over every known source sees exactly the last selection.

#include <gtest/gtest.h>

#include "bridge/native_core_api.hpp"
#include "context_fixture.hpp"
#include "counting_router_registry.hpp"
#include "qt_gtest_printers.hpp"
#include "real_native_core.hpp"
#include "wait_for_task.hpp"

namespace {

using namespace std::chrono_literals;

// Takes the task by value, so it lives in this coroutine's frame until it has finished. The test
// can then start a forced run and wait for it later.
QCoro::Task<> ignoreResult(QCoro::Task<> task) { co_await std::move(task); }

TEST(RouterSyncNativeTest, TheCoreEndsHoldingExactlyTheLastSelection) {
    // The native core is shared by the whole process, so another test may have started it already.
    if (!NativeCoreLib::instance().isStarted()) {
        NativeCoreLib::instance().init(realNativeCoreSearch());
    }
    waitForTask(initContextRouter(5));

    ContextFixture fixture;
    // Passes the calls on to the native registry and counts those under way, so that the test can
    // tell when the core has gone quiet.
    auto registry = std::make_shared<CountingRouterRegistry>(std::make_shared<NativeContextRouterRegistry>());
    // Must happen before the synchronisation is made below, which would otherwise pick up the
    // registry that was there before.
    fixture.objects.parts().routerRegistry.replace(registry);
    const QStringList topics{"apples", "bridges", "comets", "deserts", "engines", "forests", "glaciers"};
    for (int i = 0; i < topics.size(); ++i) {
        fixture.storeSource(QStringLiteral("s%1").arg(i + 1), topics[i]);
    }
    ASSERT_TRUE(fixture.startWithSources(topics.size()));
    auto selection = fixture.session()->mixer();
    auto sync = fixture.objects.contextRouterSync();  // registers all seven: the core keeps the last five

    // The selection goes from nothing to s2 and s4, then loses s4, gains s6 and, after a pause too
    // short to settle, gains s1. It ends as s1, s2 and s6.
    waitForTask(selection->clearAll({"s1", "s2", "s3", "s4", "s5", "s6", "s7"}));
    waitForTask(selection->selectAll({"s2", "s4"}));
    fixture.scheduler->advance(300ms);
    auto forced = ignoreResult(sync->forceResync());  // overlaps the debounced run
    waitForTask(selection->toggle("s4"));
    waitForTask(selection->toggle("s6"));
    fixture.scheduler->advance(100ms);
    waitForTask(selection->toggle("s1"));
    fixture.scheduler->advance(300ms);
    waitForTask(std::move(forced));
    // The end of the forced run is not enough, since a debounced run may still have calls under
    // way.
    ASSERT_TRUE(processEventsUntil([&] { return registry->inFlight() == 0; }));

    QList<SourceLock> locks;
    for (int i = 1; i <= topics.size(); ++i) {
        // Asks about all seven sources and not just the selected ones, so that a source wrongly
        // left in the core would show up in the result.
        locks.append(SourceLock{QStringLiteral("s%1").arg(i), 1.0f, false, false});
    }
    const ContextAssemblyResult result = waitForTask(assembleContextWithLocks("anything", locks));
    QStringList labels;
    for (const WeightedContextEntryFFI& entry : result.weightedEntries()) {
        labels.append(entry.label.value_or(QString()));
    }
    // Sorted because the test is about which sources the core holds and not about how it ranks
    // them.
    labels.sort();
    // The topics of s1, s2 and s6.
    EXPECT_EQ(labels, QStringList({"apples", "bridges", "forests"}));
    // Leaves the shared core empty for the tests that follow in this process.
    EXPECT_EQ(waitForTask(clearContext()), "Context cleared");
}

}  // namespace
