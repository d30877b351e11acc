// Sends that overlap with what the user does next: the send waits (the
// router being brought up to date, the answer being prepared, the answer
// streaming) while the user opens another conversation, starts a new one or
// comes back. Each send belongs to the moment of its key press, and each
// question gets its answer, or says why not, in its own conversation.

#include "chat_send_fixture.hpp"

#include <QCoreApplication>
#include <functional>

#include "event_wait.hpp"
#include "qt_gtest_printers.hpp"
#include "wait_for_task.hpp"

namespace {

QStringList contents(const QList<Message>& messages) {
    QStringList result;
    for (const Message& message : messages) {
        result.append(message.content);
    }
    return result;
}

// What the first send waits on while the user acts.
enum class Waits { onResync, beforeItsFirstChunk, whileStreaming };

// Declared ahead because Case holds functions that take the fixture, while the fixture takes Case
// as its parameter.
class OverlappingSends;

// One overlap: where the first send is stopped, what the user does then, and what must hold once
// the first answer has finished.
struct Case {
    const char* id;
    Waits waits;
    // Where the user is when pressing Enter: in A, or in a new conversation.
    bool inA;
    // Runs while the first send is still held or streaming, before the test lets it go on.
    std::function<void(OverlappingSends&)> meanwhile;
    // Runs right after request 0 is finished and before the checks shared by the cases that start
    // in A, so it waits itself for anything that comes later.
    std::function<void(OverlappingSends&)> check;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.id; }

class OverlappingSends : public SendPipeline, public ::testing::WithParamInterface<Case> {
public:
    void SetUp() override {
        SendPipeline::SetUp();
        a = storedConversation("A", {"A's question", "A's answer"});
        b = storedConversation("B", {"B's question"});
        // The router synchronisation the session starts with has settled.
        session();
        // Nothing may be left held from the start: the test later takes a held count above 0 as
        // the sign that its own send has reached the resync.
        ASSERT_TRUE(processEventsUntil([&] { return registry->heldCount() == 0; }));
    }

    // Stores the messages straight through the repository, without a send, and waits for each one
    // so that they keep the order given. The content doubles as the message id, so the contents
    // within a conversation must differ.
    Conversation storedConversation(const QString& title, const QStringList& messages) {
        const std::shared_ptr<ConversationRepository> repository = objects.conversationRepository();
        const Conversation conversation = waitForTask(repository->createConversation(title, repository->deletionMark()));
        for (const QString& content : messages) {
            Message message = userMessage(content);
            message.id = content;
            message.conversationId = conversation.id;
            waitForTask(repository->addMessage(conversation.id, message, repository->deletionMark()));
        }
        return conversation;
    }

    void open(const Conversation& conversation) {
        session()->switchToConversation(conversation.id);
        // The switch may complete later, so the helper returns once the conversation is the
        // current one; otherwise a following enter() could still go to the previous one. A failed
        // assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(processEventsUntil([&] { return session()->currentConversationId() == conversation.id; }));
    }

    // The user types the text and presses Enter in the open conversation.
    void enter(const QString& text) { session()->send(text); }

    void holdResync() { registry->holdAnswers(true); }
    // Holding is switched off before the held answers are released, so that a request made in
    // response is not held again. The test calls this in each case, also when nothing was held.
    void releaseResync() {
        registry->holdAnswers(false);
        registry->releaseAll();
    }

    Conversation a;
    Conversation b;
};

using T = OverlappingSends;

// Requests are numbered in the order they reach the client, so requests[0] belongs to the first
// question, "In A", in each case.
const Case cases[] = {
    {"EnterInAThenBOpenedWhileTheRouterIsBroughtUpToDate", Waits::onResync, true,
     [](T& t) { t.open(t.b); },
     [](T& t) {
         // The history comes from A although B is open by now, and it leaves out "In A", the
         // question being asked.
         EXPECT_EQ(contents(t.client->requests[0].history), (QStringList{"A's question", "A's answer"}));
         EXPECT_TRUE(contents(t.storedIn(t.a.id)).contains("In A"));
         EXPECT_EQ(contents(t.storedIn(t.b.id)), QStringList{"B's question"});
         EXPECT_EQ(contents(t.shown()), QStringList{"B's question"});
         EXPECT_FALSE(t.session()->streaming()) << "B shows nothing of A's answer";
     }},
    {"EnterInAThenNewConversationInAnonymousModeWhileTheRouterIsBroughtUpToDate", Waits::onResync, true,
     [](T& t) {
         t.session()->newConversation();
     },
     [](T& t) {
         EXPECT_TRUE(t.client->requests[0].prompt.contains("CONTEXT:\n"))
             << "the context mode of the key press";
         EXPECT_TRUE(contents(t.storedIn(t.a.id)).contains("In A"));
         EXPECT_FALSE(t.session()->openConversation().has_value());
         EXPECT_TRUE(t.shown().isEmpty());
         EXPECT_FALSE(t.session()->streaming());
     }},
    {"EnterInANewConversationThenNewConversationAgain", Waits::onResync, false,
     [](T& t) { t.session()->newConversation(); },
     [](T& t) {
         EXPECT_FALSE(t.session()->openConversation().has_value()) << "the user is not taken away";
         EXPECT_TRUE(t.shown().isEmpty());
         EXPECT_FALSE(t.session()->streaming());
         const QList<Conversation> all = waitForTask(t.objects.conversationRepository()->getAllConversations());
         // A and B from SetUp, plus the one made for the question.
         EXPECT_EQ(all.size(), 3) << "the question's own conversation";
     }},
    {"EnterInAThenAQuestionInBBeforeAsFirstChunk", Waits::beforeItsFirstChunk, true,
     [](T& t) {
         t.open(t.b);
         t.enter("In B");
     },
     [](T& t) {
         ASSERT_TRUE(processEventsUntil([&] { return t.client->requests.size() == 2; }))
             << "A's answer goes on beside B's";
         t.client->sendChunk(1, "B's answer");
         t.client->finish(1);
         // "In B" is the question itself and so is not part of its history; nothing from A may
         // appear there either.
         EXPECT_EQ(contents(t.client->requests[1].history), QStringList{"B's question"});
     }},
    {"EnterInAThenAQuestionInBAndBackToAWhileAsAnswerStreams", Waits::whileStreaming, true,
     [](T& t) {
         t.open(t.b);
         t.enter("In B");
         // B's request has to be number 1 before the user goes back to A, so that "Then?" can be
         // told apart as number 2.
         ASSERT_TRUE(processEventsUntil([&] { return t.client->requests.size() == 2; }));
         t.open(t.a);
         EXPECT_EQ(kind(t.session()->stream()), "streaming:The ") << "the answer under way shows";
         EXPECT_TRUE(t.session()->streaming()) << "with its Stop";
         t.enter("Then?");
         // Gives a request sent too early the chance to show up; without it the count below could
         // be 2 merely because no event had run.
         QCoreApplication::processEvents();
         EXPECT_EQ(t.client->requests.size(), 2) << "the next question waits for the answer under way";
     },
     [](T& t) {
         ASSERT_TRUE(processEventsUntil([&] { return t.client->requests.size() == 3; }));
         // The chunks "The " and "answer in A" have become one stored message, and the waiting
         // question sees it in its history.
         EXPECT_EQ(contents(t.client->requests[2].history),
                   (QStringList{"A's question", "A's answer", "In A", "The answer in A"}));
         EXPECT_TRUE(t.client->requests[2].prompt.contains("Then?"));
         ASSERT_TRUE(processEventsUntil([&] { return t.storedIn(t.a.id).size() >= 5; }));
         // Positions 0 to 2 hold "A's question", "A's answer" and "In A", so the answer has to be
         // at 3 and the waiting question at 4.
         EXPECT_EQ(contents(t.storedIn(t.a.id)).mid(3, 2), (QStringList{"The answer in A", "Then?"}))
             << "the waiting question is stored after the answer it waited for";
     }},
};

// The id becomes part of the test's name, so it has to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, OverlappingSends, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.id); });

// Stops the first send at the chosen point, lets the user act, then lets the send go on and
// answers it by hand through the client. Each stop is confirmed by waiting for its sign, so the
// user's action surely falls inside the overlap.
TEST_P(OverlappingSends, EachSendBelongsToItsKeyPressAndIsAnswered) {
    const Case& c = GetParam();
    assembler->scriptResult(assembledContext("[Notes] the plan"));
    assembler->scriptResult(assembledContext("[Notes] the plan"));
    if (c.inA) {
        open(a);
    }
    switch (c.waits) {
    case Waits::onResync:
        holdResync();
        enter("In A");
        ASSERT_TRUE(processEventsUntil([&] { return registry->heldCount() > 0; }));
        break;
    case Waits::beforeItsFirstChunk:
        gate.holding = true;
        enter("In A");
        ASSERT_TRUE(processEventsUntil([&] { return gate.waiting == 1; }));
        break;
    case Waits::whileStreaming:
        enter("In A");
        // A chunk is addressed by request number, so request 0 has to exist before the first one
        // is sent.
        ASSERT_TRUE(processEventsUntil([&] { return client->requests.size() == 1; }));
        client->sendChunk(0, "The ");
        break;
    }
    c.meanwhile(*this);
    // Both holds are lifted whichever one the case used, so the steps after this are the same for
    // all.
    releaseResync();
    gate.open();
    ASSERT_TRUE(processEventsUntil([&] { return client->requests.size() >= 1; }));
    // A streaming case has had this chunk already; sending it again would make the answer "The The
    // answer in A".
    if (c.waits != Waits::whileStreaming) {
        client->sendChunk(0, "The ");
    }
    client->sendChunk(0, "answer in A");
    client->finish(0);
    c.check(*this);
    if (c.inA) {
        // Two stored messages, the question and its answer make four. A case may add more, as
        // "Then?" does, hence at least four.
        ASSERT_TRUE(processEventsUntil([&] { return storedIn(a.id).size() >= 4; }));
        const QStringList storedInA = contents(storedIn(a.id));
        EXPECT_EQ(storedInA.mid(0, 3), (QStringList{"A's question", "A's answer", "In A"}));
        EXPECT_TRUE(storedInA.contains("The answer in A")) << "A's question and its answer, in A";
    }
}

}  // namespace
