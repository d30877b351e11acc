// One message along the whole road: a stored source included in the context
// panel, the router synchronisation and the real native core, the send
// pipeline, and the real Ollama client against the shared fake Ollama server.

#include <gtest/gtest.h>

#include "qt_gtest_printers.hpp"

#include "chat_road.hpp"
#include "event_wait.hpp"
#include "wait_for_task.hpp"

namespace {

TEST(ChatRoad, TheServerReceivesTheAssembledBlockExceptInAnonymousMode) {
    ChatRoad road({ollamaLine("Mid-"), ollamaLine("March."), ollamaLine("", true)});
    road.addSource("launch", "Launch Plan", "The product launch is planned for the 14th of March in Lisbon.");
    auto session = road.objects.chatSession();
    const auto shown = [&] { return session->messageList(); };

    session->send("When is the product launch?");
    ASSERT_TRUE(processEventsUntil([&] { return shown().size() == 2; }));
    EXPECT_EQ(shown()[1].content, "Mid-March.");
    const QString withContext = road.generatedPrompts().value(0);
    EXPECT_TRUE(withContext.contains("CONTEXT:\n")) << withContext.toStdString();
    EXPECT_TRUE(withContext.contains("14th of March in Lisbon"));
    EXPECT_TRUE(withContext.contains("<user>\nWhen is the product launch?\n</user>"));

    // The answer, then the new conversation's title.
    ASSERT_TRUE(processEventsUntil([&] { return road.generatedPrompts().size() == 2; }));
    road.panel.setAnonymous(true);
    const int before = 2;
    session->send("Where is it?");
    ASSERT_TRUE(processEventsUntil([&] { return shown().size() == 4; }));
    const QString anonymous = road.generatedPrompts().value(before);
    EXPECT_TRUE(anonymous.endsWith("User: Where is it?")) << anonymous.toStdString();
    EXPECT_FALSE(anonymous.contains("Lisbon"));
}

// The server stopped at the length limit: the answer is shown and stored as
// it came, with the note that says it is incomplete.
TEST(ChatRoad, AnAnswerCutAtTheLengthLimitIsShownAndStoredWithItsNote) {
    ChatRoad road({ollamaLine("The plan has three st"), ollamaLine("", true, "length")});
    auto session = road.objects.chatSession();
    const auto shown = [&] { return session->messageList(); };

    session->send("Describe the plan");
    ASSERT_TRUE(processEventsUntil([&] { return shown().size() == 2; }));
    const QString expected =
        "The plan has three st\n\n⚠️ *This answer was cut off at the length limit, so it is incomplete.*";
    EXPECT_EQ(shown()[1].content, expected);
    const QString conversation = shown()[1].conversationId.value_or(QString());
    const auto repository = road.objects.conversationRepository();
    ASSERT_TRUE(processEventsUntil([&] { return waitForTask(repository->getMessages(conversation)).size() == 2; }));
    EXPECT_EQ(waitForTask(repository->getMessages(conversation))[1].content, expected);
}

// The server closed the answer without its closing line: what came stays in
// view as a stopped answer would, and the conversation keeps the error, never
// the half answer as a whole one, nor a title made from it.
TEST(ChatRoad, AnAnswerThatEndsWithoutTheClosingLineIsKeptAsAnError) {
    ChatRoad road({ollamaLine("The plan has three st")});
    auto session = road.objects.chatSession();
    const auto shown = [&] { return session->messageList(); };

    session->send("Describe the plan");
    ASSERT_TRUE(processEventsUntil([&] { return shown().size() == 3; }));
    EXPECT_EQ(shown()[1].content, "The plan has three st");
    const QString error = "❌ **Error**: The answer ended before the service finished it. Send your message again "
                          "for a whole answer.";
    EXPECT_EQ(shown()[2].content, error);
    const QString conversation = shown()[0].conversationId.value_or(QString());
    const auto repository = road.objects.conversationRepository();
    ASSERT_TRUE(processEventsUntil([&] { return waitForTask(repository->getMessages(conversation)).size() == 2; }));
    EXPECT_EQ(waitForTask(repository->getMessages(conversation))[1].content, error);
    EXPECT_EQ(road.generatedPrompts().size(), 1) << "no title asked for";
}

// A reasoning model spent the whole budget before writing: the note says so.
TEST(ChatRoad, AnAnswerCutBeforeAnyTextIsShownAndStoredAsTheNote) {
    ChatRoad road({ollamaLine("", true, "length")});
    auto session = road.objects.chatSession();
    const auto shown = [&] { return session->messageList(); };

    session->send("Describe the plan");
    ASSERT_TRUE(processEventsUntil([&] { return shown().size() == 2; }));
    const QString note = "⚠️ *This answer was cut off at the length limit, so it is incomplete.*";
    EXPECT_EQ(shown()[1].content, note);
    const QString conversation = shown()[1].conversationId.value_or(QString());
    const auto repository = road.objects.conversationRepository();
    ASSERT_TRUE(processEventsUntil([&] { return waitForTask(repository->getMessages(conversation)).size() == 2; }));
    EXPECT_EQ(waitForTask(repository->getMessages(conversation))[1].content, note);
}

}  // namespace
