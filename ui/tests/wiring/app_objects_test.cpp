// The application's objects: each made once, on first use, over the parts
// given; let go of in the reverse order of their making; a part replaced
// after its first use stops the program.

#include <gtest/gtest.h>

#include <QObject>
#include <QStringList>

#include "app/wiring/app_objects.hpp"
#include "qt_gtest_printers.hpp"
#include "fake_scheduler.hpp"
#include "recording_router_registry.hpp"
#include "store_on_temp_root.hpp"

namespace {

TEST(AppObjects, MakesEachObjectOnceOverTheGivenParts) {
    TempStoreRoot root;
    const std::shared_ptr<LocalStore> store = storeOn(root);
    auto scheduler = std::make_shared<FakeScheduler>();
    AppObjects objects{{.store = store, .scheduler = scheduler}};

    EXPECT_EQ(objects.store(), store);
    EXPECT_EQ(objects.scheduler(), scheduler);
    // Two calls must give the same pointer, which shows that the object is kept and not made anew
    // for each call.
    EXPECT_EQ(objects.contextSession(), objects.contextSession());
    EXPECT_EQ(objects.conversationRepository(), objects.conversationRepository());
}

TEST(AppObjects, LetsGoOfTheLastMadeFirst) {
    TempStoreRoot root;
    // Declared before the objects, so the list outlives the handlers that append to it while they
    // are destroyed.
    QStringList gone;
    {
        AppObjects objects{{.store = storeOn(root), .routerRegistry = std::make_shared<RecordingRouterRegistry>()}};
        // The accessor call makes the object, so the order of these three lines is the order of
        // making. The returned pointer is dropped at the end of the line, leaving no hold on it
        // here that would delay its destruction.
        QObject::connect(objects.conversations().get(), &QObject::destroyed, [&] { gone.append("conversations"); });
        QObject::connect(objects.settings().get(), &QObject::destroyed, [&] { gone.append("settings"); });
        QObject::connect(objects.apiKeys().get(), &QObject::destroyed, [&] { gone.append("apiKeys"); });
    }
    EXPECT_EQ(gone, (QStringList{"apiKeys", "settings", "conversations"}));
}

TEST(AppObjectsDeathTest, APartReplacedAfterItsFirstUseStopsTheProgram) {
    // This style runs the test program afresh for the death check instead of only forking, which
    // matters where other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempStoreRoot root;
    AppObjects objects{{.store = storeOn(root)}};
    // This call is the first use, after which the scheduler can no longer be replaced.
    objects.scheduler();
    // The statement runs in a child process, so only the child dies and the test goes on below
    // with its objects unchanged.
    EXPECT_DEATH(objects.parts().scheduler.replace(std::make_shared<FakeScheduler>()), "replaced after its first use");
    const std::shared_ptr<LocalStore> unused = storeOn(root);
    // The store has not been asked for yet, so replacing it is allowed even though one was given
    // at the start.
    objects.parts().store.replace(unused);
    EXPECT_EQ(objects.store(), unused) << "a part not used yet is replaced";
}

}  // namespace
