// The send pipeline's view of the context panel's holders.

#include <gtest/gtest.h>

#include "qt_gtest_printers.hpp"

#include "context_fixture.hpp"
#include "app/providers/chat_holders.hpp"
#include "wait_for_task.hpp"

namespace {

TEST(ChatContextOverHolders, ReadsTheMixerAndModeAndReportsBack) {
    ContextFixture fixture;
    fixture.storeSource("s1", "Notes");
    fixture.storeSource("s2", "Plans");
    ASSERT_TRUE(fixture.startWithSources(2));
    auto selection = fixture.read(contextSourceSelectionProvider);
    // The fixture's sources start out included: s1 is never toggled and stays in the mix, whereas
    // this one toggle takes s2 out.
    waitForTask(selection->toggle("s2"));
    waitForTask(selection->setLockedRelevance("s1", 0.5));
    waitForTask(selection->toggleSolo("s1"));
    auto context = fixture.read(chatContextProvider);

    EXPECT_EQ(context->modeText(), "ContextMode.none");
    EXPECT_FALSE(context->isAnonymous());
    ASSERT_EQ(context->sources().size(), 2);
    const SourceMix first = context->mixOf("s1");
    EXPECT_TRUE(first.included);
    EXPECT_EQ(first.lockedRelevance, 0.5);
    EXPECT_TRUE(first.soloed);
    EXPECT_FALSE(first.muted);
    EXPECT_FALSE(context->mixOf("s2").included);

    // Reports travel the other way, from the pipeline through the context into the holders; 0.75
    // is exact in binary, so plain equality holds.
    context->updateWeights({{"s1", 0.75}});
    context->updateOverflowed({"s1"});
    EXPECT_EQ(*fixture.read(contextWeightsProvider)->state().find("s1"), 0.75);
    EXPECT_TRUE(fixture.read(overflowedSourcesProvider)->state().contains("s1"));

    // The context was read before this change, so it must follow the mode's holder instead of
    // keeping the mode it saw first.
    fixture.read(contextModeProvider)->setMode(ContextMode::anonymous);
    EXPECT_TRUE(context->isAnonymous());
}

}  // namespace
