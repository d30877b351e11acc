#include <gtest/gtest.h>

#include "../context_panel/context_fixture.hpp"
#include "event_wait.hpp"
#include "features/chat/conversations.hpp"
#include "features/chat/data/chat_documents.hpp"
#include "message_capture.hpp"
#include "wait_for_task.hpp"

namespace {

TEST(LocalDataDeletion, LeavesNothingDeletedInTheLoadedObjectsOrTheRouter) {
    ContextFixture fixture;
    fixture.storeSource("s1", "Notes");
    fixture.storeSource("s2", "Specs");
    fixture.storeDocument("conversations/c1",
                          R"({"id":"c1","title":"Trip","createdAt":1,"lastModifiedAt":1})");
    fixture.storeDocument("projects/p1", R"({"name":"Holidays"})");
    fixture.storeDocument("context_presets/p1", R"({"id":"p1"})");
    ASSERT_TRUE(fixture.startWithSources(2));
    Conversation open;
    open.id = "c1";
    open.title = "Trip";
    Message question;
    question.id = "m1";
    question.content = "Where to?";
    question.conversationId = "c1";
    fixture.objects.chatSession()->show(open, {question});
    fixture.storeDocument("messages/c1_m1", QByteArray::fromStdString(chat_documents::messageToJson(question, "c1").dump()));
    Conversations list(fixture.objects.conversationRepository(), fixture.objects.store()->store());
    ASSERT_TRUE(processEventsUntil([&] { return list.model()->count() == 1; }));
    const qsizetype callsBefore = fixture.registry->calls().size();

    waitForTask(fixture.objects.localDataDeletion()->run());

    EXPECT_TRUE(fixture.objects.contextSession()->sourceList()->sources().isEmpty());
    // The chat lets the deleted conversation go; the list follows the store.
    EXPECT_FALSE(fixture.objects.chatSession()->openConversation().has_value());
    EXPECT_TRUE(fixture.objects.chatSession()->messageList().isEmpty());
    EXPECT_TRUE(processEventsUntil([&] { return list.model()->count() == 0; }));
    ASSERT_EQ(fixture.registry->calls().size(), callsBefore + 1);
    EXPECT_EQ(fixture.registry->calls().last().function, "clear");
    for (const QString gone : {"projects/p1", "conversations/c1", "messages/c1_m1", "context_sources/s1"}) {
        EXPECT_TRUE(fixture.root.read(gone).isNull()) << gone.toStdString();
    }
    // Presets, the selection and the mode stay.
    for (const QString kept : {"context_presets/p1", "context_source_selections/selections", "context_mode_preference/mode"}) {
        EXPECT_FALSE(fixture.root.read(kept).isNull()) << kept.toStdString();
    }
}

// A router that never started cannot be cleared; the data is gone all the
// same, so the deletion succeeds and the console says what failed.
TEST(LocalDataDeletion, ARouterThatCannotBeClearedFailsOnlyOnTheConsole) {
    ContextFixture fixture;
    fixture.storeSource("s1", "Notes");
    fixture.storeDocument("conversations/c1",
                          R"({"id":"c1","title":"Trip","createdAt":1,"lastModifiedAt":1})");
    ASSERT_TRUE(fixture.startWithSources(1));
    fixture.registry->failEveryCall(true);
    MessageCapture console;

    EXPECT_NO_THROW(waitForTask(fixture.objects.localDataDeletion()->run()));

    EXPECT_TRUE(fixture.root.read("conversations/c1").isNull());
    EXPECT_TRUE(fixture.root.read("context_sources/s1").isNull());
    EXPECT_TRUE(console.anyContains(
        "⚠️ Context router not cleared after deleting all data: Context Router not initialized"));
}

}  // namespace
