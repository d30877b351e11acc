// The send pipeline's view of the context session.

#include <gtest/gtest.h>

#include "qt_gtest_printers.hpp"

#include "context_fixture.hpp"
#include "wait_for_task.hpp"

namespace {

// Sets choices through the session's mixer and reads them through the chat context, then reports
// weights and overflow the other way. Both sides must work on the same session, since nothing is
// copied between them by hand.
TEST(ChatContextOverTheSession, ReadsTheMixerAndModeAndReportsBack) {
    ContextFixture fixture;
    fixture.storeSource("s1", "Notes");
    fixture.storeSource("s2", "Plans");
    ASSERT_TRUE(fixture.startWithSources(2));
    auto selection = fixture.session()->mixer();
    // Sources start out included, so this one toggle leaves s2 out; s1 stays in.
    waitForTask(selection->toggle("s2"));
    waitForTask(selection->setLockedRelevance("s1", 0.5));
    waitForTask(selection->toggleSolo("s1"));
    auto context = fixture.objects.chatContext();

    EXPECT_EQ(context->modeText(), "ContextMode.none");
    EXPECT_FALSE(context->isAnonymous());
    ASSERT_EQ(context->sources().size(), 2);
    const SourceMix first = context->mixOf("s1");
    EXPECT_TRUE(first.included);
    EXPECT_EQ(first.lockedRelevance, 0.5);
    EXPECT_TRUE(first.soloed);
    EXPECT_FALSE(first.muted);
    EXPECT_FALSE(context->mixOf("s2").included);

    // Written through the context and read from the session, which the panel shows.
    context->updateWeights({{"s1", 0.75}});
    context->updateOverflowed({"s1"});
    EXPECT_EQ(*fixture.session()->list().weights.find("s1"), 0.75);
    EXPECT_TRUE(fixture.session()->overflowed().contains("s1"));

    // The same context object must follow a later change of mode.
    fixture.session()->contextMode()->setMode(ContextMode::anonymous);
    EXPECT_TRUE(context->isAnonymous());
}

}  // namespace
