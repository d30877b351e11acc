#include <gtest/gtest.h>

#include "../context/context_fixture.hpp"
#include "features/settings/presentation/local_data_deletion.hpp"
#include "wait_for_task.hpp"

namespace {

TEST(LocalDataDeletion, LeavesNothingDeletedInTheHoldersOrTheRouter) {
    ContextFixture fixture;
    fixture.storeSource("s1", "Notes");
    fixture.storeSource("s2", "Specs");
    fixture.storeDocument("conversations/c1", R"({"id":"c1"})");
    fixture.storeDocument("context_presets/p1", R"({"id":"p1"})");
    ASSERT_TRUE(fixture.startWithSources(2));
    const qsizetype callsBefore = fixture.registry->calls().size();

    waitForTask(deleteAllLocalData(fixture.container));

    EXPECT_TRUE(fixture.read(contextSourcesProvider)->state().sources.isEmpty());
    ASSERT_EQ(fixture.registry->calls().size(), callsBefore + 1);
    EXPECT_EQ(fixture.registry->calls().last().function, "clear");
    EXPECT_TRUE(fixture.root.read("conversations/c1").isNull());
    EXPECT_TRUE(fixture.root.read("context_sources/s1").isNull());
    // Presets, the selection and the mode stay.
    EXPECT_FALSE(fixture.root.read("context_presets/p1").isNull());
    EXPECT_FALSE(fixture.root.read("context_mode_preference/mode").isNull());
}

}  // namespace
