// The chat's sends, from the session's send to the stored answer, against an
// in-process model client, recording stand-ins for the native core's
// assembly and router and the real context panel objects.

#include <gtest/gtest.h>

#include "qt_gtest_printers.hpp"

#include <QDir>

#include "chat_send_fixture.hpp"
#include "core/errors/plain_exception.hpp"
#include "core/errors/provider_exception.hpp"
#include "core/store/store_error.hpp"
#include "event_wait.hpp"
#include "features/chat/domain/chat_prompts.hpp"
#include "message_capture.hpp"
#include "wait_for_task.hpp"

namespace {

TEST_F(SendPipeline, AFirstMessageIsStoredAnsweredWithContextAndNamed) {
    // A send assembles twice, first without a budget to learn the weights and then within the
    // budget, so two results are scripted. The same pair opens the other tests that need assembled
    // context.
    assembler->scriptResult(assembledContext("[Notes] launch in March", {{"Notes", 0.8}}));
    assembler->scriptResult(assembledContext("[Notes] launch in March", {{"Notes", 0.8}}));
    // The first script answers the question, the second the request for a title. The title arrives
    // in quotes and is expected without them, as the ChatTitle cases below spell out.
    client->scriptAnswer({"In ", "March."});
    client->scriptAnswer({"\"Launch ", "Date\""});
    bool storedBeforeNativeCall = false;
    // The hook runs inside the assembler's call with that call already counted, so a size of 1
    // means the first pass. One file in the messages directory at that moment proves that the
    // question was written before the native core was asked.
    assembler->onCall = [&] {
        if (assembler->calls.size() == 1) {
            storedBeforeNativeCall = QDir(root.filePath("messages")).entryList(QDir::Files).size() == 1;
        }
    };
    // Made before the send, so that the first "sending" is recorded too.
    StreamRecorder recorder(*session());

    ask("When is the launch?");
    ASSERT_TRUE(processEventsUntil([&] { return client->requests.size() == 2 && client->isClosed(1); }));
    // The closed title request does not yet mean a renamed conversation: the rename is written
    // afterwards, so the repository is read until the new title is there.
    ASSERT_TRUE(processEventsUntil([&] {
        return waitForTask(objects.conversationRepository()->getConversationById(openConversation()))
                   ->title == "Launch Date";
    }));

    EXPECT_TRUE(storedBeforeNativeCall);
    // A streaming state carries the whole text so far, not the last chunk: "In " is followed by
    // "In March.". The title request, which also streams two chunks, leaves no state here.
    EXPECT_EQ(recorder.kinds(),
              (QStringList{"sending", "sending", "sending", "sending", "streaming:In ", "streaming:In March.", "idle"}));
    EXPECT_EQ(gate.pauses, (QList<int>{50, 100}));
    ASSERT_EQ(assembler->calls.size(), 2);
    EXPECT_EQ(assembler->calls[0].maxTokens, std::nullopt) << "the weights pass has no budget";
    // The window of 8192 less 1324 leaves 6868. The 1324 does not depend on the question: the
    // budget test below sends a shorter one and also gets 10000 - 1324 = 8676.
    EXPECT_EQ(assembler->calls[1].maxTokens, 8192 - 1324);
    EXPECT_EQ(assembler->calls[0].locks, (QList<SourceLock>{SourceLock{"s1", std::nullopt, false, false}}));
    EXPECT_EQ(client->requests[0].prompt, buildPromptWithContext("When is the launch?", "[Notes] launch in March"));
    EXPECT_EQ(client->requests[1].prompt, titlePrompt("When is the launch?"));
    // The title is asked from the question alone, without the conversation, although an answer
    // exists by then.
    EXPECT_TRUE(client->requests[1].history.isEmpty());
    EXPECT_EQ(panel.weightOf("s1"), 0.8);

    const QList<Message> messages = stored();
    // The question and its answer. The exchange about the title leaves no message behind.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].role, MessageRole::user);
    EXPECT_EQ(messages[1].content, "In March.");
    EXPECT_EQ(messages[1].modelName, QString("scripted-model"));
    EXPECT_EQ(shown().size(), 2);
    EXPECT_EQ(shown()[1].content, "In March.");
}

TEST_F(SendPipeline, BlankTextDoesNothing) {
    StreamRecorder recorder(*session());
    MessageCapture capture;
    int handedOver = 0;
    QObject::connect(session().get(), &ChatSession::messageHandedOver, [&] { ++handedOver; });
    // Nothing remains of this text after trimming, and the send has to stop before it creates a
    // conversation or touches the assembler.
    session()->send("  \n ");
    // One round of events gives work that a wrong send had queued the chance to show up in the
    // checks below.
    QCoreApplication::processEvents();
    EXPECT_EQ(handedOver, 0) << "the input keeps its text";
    EXPECT_TRUE(recorder.kinds().isEmpty());
    // The context panel, started with the chat, prints as it loads; the send prints nothing.
    for (const char* line : {"🎯 CONTEXT ROUTER STATE", "❌", "⏹️"}) {
        EXPECT_FALSE(capture.anyContains(line)) << line;
    }
    EXPECT_FALSE(session()->openConversation().has_value());
    EXPECT_TRUE(assembler->calls.isEmpty());
}

// The router is brought up to date (and waited for) before the model is
// asked a question that carries context, and only then.
TEST_F(SendPipeline, TheRouterIsBroughtUpToDateFirstOnlyWhenTheQuestionCarriesContext) {
    struct Case {
        const char* name;
        bool anonymous;
        bool included;
        bool waitsForTheRouter;
    };
    const QList<Case> cases = {
        {"anonymous with a source", true, true, false},
        {"a mode with no source included", false, false, false},
        {"a mode with a source included", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The panel is set before the send, because the send decides from the panel's state
        // whether the question carries context.
        panel.setAnonymous(c.anonymous);
        panel.mix("s1", SourceMix{.included = c.included});
        // Starts each case without an open conversation. The send then creates one, and its first
        // stored message is this case's question.
        session()->show(std::nullopt, {});
        client->scriptAnswer({"ok"});
        // The client is shared by the cases and its list of requests grows, so a case looks for
        // growth beyond this count and not for a fixed size.
        const qsizetype asked = client->requests.size();
        // With the answers held, a send that waits for the router cannot get past it. Whether the
        // model is asked in the meantime tells the two behaviours apart.
        registry->holdAnswers(true);
        session()->send("  Hello there \n");
        if (c.waitsForTheRouter) {
            ASSERT_TRUE(processEventsUntil([&] { return registry->heldCount() > 0; }));
            // The held answer alone does not prove that the send waits. A further round of events
            // would let a send that does not wait reach the client.
            QCoreApplication::processEvents();
            EXPECT_EQ(client->requests.size(), asked) << "the model waits for the router";
        } else {
            // This is checked while the registry still holds its answers, so a request that
            // arrives now cannot have waited for them.
            EXPECT_TRUE(processEventsUntil([&] { return client->requests.size() > asked; }))
                << "no wait for the router";
        }
        // Both calls are needed: the first lets later answers through, the second lets go of those
        // already held.
        registry->holdAnswers(false);
        registry->releaseAll();
        ASSERT_TRUE(processEventsUntil([&] { return client->requests.size() > asked && !session()->streaming(); }));
        EXPECT_EQ(stored().value(0).content, "Hello there") << "trimmed once";
    }
}

TEST_F(SendPipeline, AnEmptyAnswerReturnsToIdleWithoutAMessage) {
    // The script has no chunks at all, so the request ends normally without text.
    client->scriptAnswer({});
    ask("Hi", {userMessage("earlier")});
    ASSERT_TRUE(processEventsUntil([&] { return client->isClosed(0); }));
    EXPECT_EQ(kind(session()->stream()), "idle");
    EXPECT_EQ(shown().size(), 2) << "the earlier message and the question";
    EXPECT_EQ(shown().last().content, "Hi");
    // The earlier message was handed to the session as shown history and not written to the store,
    // so the question is the one stored message. Other tests that start with an "earlier" message
    // count the same way.
    EXPECT_EQ(stored().size(), 1);
    EXPECT_EQ(client->requests.size(), 1) << "no title for a conversation that had history";
}

TEST_F(SendPipeline, AServiceFailureBecomesAStoredErrorMessage) {
    // The chunk "partial" is delivered before the exception, so the failure meets an answer
    // already begun.
    client->scriptFailure(std::make_exception_ptr(ProviderException::networkError("Ollama is gone.")), {"partial"});
    ask("Hi");
    // Both conditions matter: three messages say that the partial answer and the error were added,
    // idle says that the send is over.
    ASSERT_TRUE(processEventsUntil([&] { return shown().size() == 3 && kind(session()->stream()) == "idle"; }));
    EXPECT_EQ(shown()[1].content, "partial") << "what arrived stays in view, as when stopped";
    // A shown message without a conversation id is one that is not in the store. The stopped
    // answer further down is marked the same way.
    EXPECT_EQ(shown()[1].conversationId, std::nullopt);
    EXPECT_EQ(shown()[2].content, "❌ **Error**: Ollama is gone.");
    EXPECT_EQ(shown()[2].modelName, std::nullopt);
    ASSERT_EQ(stored().size(), 2) << "the error is stored, the partial answer is not";
    EXPECT_EQ(stored().value(1).content, "❌ **Error**: Ollama is gone.");
}

TEST_F(SendPipeline, AnyOtherFailureIsTheErrorState) {
    // The exception's type decides, not its text: this is no ProviderException, so it becomes the
    // chat's error state with the prefix "Exception: ", and no message is shown or stored for it.
    client->scriptFailure(std::make_exception_ptr(PlainException("OpenAI API error: 500 - down")));
    ask("Hi");
    ASSERT_TRUE(processEventsUntil([&] { return kind(session()->stream()) != "sending"; }));
    EXPECT_EQ(kind(session()->stream()), "error:Exception: OpenAI API error: 500 - down");
    EXPECT_EQ(shown().size(), 1);
    EXPECT_EQ(stored().size(), 1);
}

// The disk fills up while the answer is prepared: the question is stored,
// every write after it fails.
TEST_F(SendPipeline, AnAnswerThatCannotBeStoredIsToldAndStaysShown) {
    client->scriptAnswer({"Kept ", "answer."});
    bool diskFull = false;
    // The hook runs before the store replaces a file, so throwing from it makes the write fail as
    // a full disk would.
    objects.store()->store().setBeforeReplaceHook([&] {
        if (diskFull) {
            throw StoreError("Cannot write /data/.pending-writes/messages.x: No space left on device");
        }
    });
    // The disk fills up after the question is stored.
    assembler->onCall = [&] { diskFull = diskFull || assembler->calls.size() == 1; };

    ask("Keep this?", {userMessage("earlier")});

    ASSERT_TRUE(processEventsUntil([&] { return client->isClosed(0) && kind(session()->stream()).startsWith("error"); }));
    const QString told = "Could not save the answer: Cannot write /data/.pending-writes/messages.x: No space left on "
                         "device. It stays on screen until another conversation is opened: copy it to keep it.";
    // The state adds the prefix "error:" in this test's notation, while errorText() gives the bare
    // sentence. Both have to carry the store's own reason, so that the user learns why the answer
    // was not saved.
    EXPECT_EQ(kind(session()->stream()), "error:" + told);
    EXPECT_EQ(session()->errorText(), told);
    ASSERT_EQ(shown().size(), 3) << "the earlier message, the question and the answer";
    EXPECT_EQ(shown()[2].content, "Kept answer.");
    // The disk has room again before the next question, whose writes pass through the same hook.
    diskFull = false;
    assembler->onCall = {};
    EXPECT_EQ(stored().size(), 1) << "only the question reached the store";
    // The chat goes on: the next question is sent and answered.
    client->scriptAnswer({"Next."});
    ask("And now?", shown());
    ASSERT_TRUE(processEventsUntil([&] { return client->isClosed(1); }));
    // Three are the two questions and the second answer. The answer that failed to be stored is
    // not written later, even though it was on screen when the next question was asked.
    ASSERT_TRUE(processEventsUntil([&] { return stored().size() == 3; }));
    EXPECT_EQ(kind(session()->stream()), "idle");
}

TEST_F(SendPipeline, FailuresOfTheNativeCoreLeaveTheBareText) {
    // Both passes fail, so neither the weights nor the block is available. The send must still ask
    // the model and end in idle, not in the error state.
    assembler->scriptFailure(std::make_exception_ptr(std::runtime_error("Context Router not initialized")));
    assembler->scriptFailure(std::make_exception_ptr(std::runtime_error("Context Router not initialized")));
    client->scriptAnswer({"ok"});
    ask("Hi", {userMessage("earlier")});
    // The answer is stored before the send ends.
    ASSERT_TRUE(processEventsUntil([&] { return client->isClosed(0) && kind(session()->stream()) == "idle"; }));
    EXPECT_EQ(client->requests[0].prompt, "Hi");
}

TEST_F(SendPipeline, CancellingWhilePreparingAsksNoModel) {
    // The gate stops the send at a pause during its preparation, which gives the test a fixed
    // point to cancel at, before the model is asked.
    gate.holding = true;
    send("Hi");
    ASSERT_TRUE(processEventsUntil([&] { return gate.waiting == 1; }));
    session()->cancelStreaming();
    // The preparation resumes only after the cancel. It has to notice the cancel by itself when it
    // wakes up, and must not go on to the model.
    gate.open();
    ASSERT_TRUE(processEventsUntil([&] { return gate.waiting == 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(kind(session()->stream()), "idle");
    EXPECT_TRUE(client->requests.isEmpty());
    EXPECT_EQ(shown().size(), 1) << "only the user's message";
    // The question was stored before the preparation began, so cancelling does not take it back.
    EXPECT_EQ(stored().size(), 1);
}

TEST_F(SendPipeline, CancellingWhileStreamingShowsThePartialAnswerWithoutStoringIt) {
    ask("Hi");
    // No answer is scripted, so the request stays open and the test delivers its chunks by hand.
    client->sendChunk(0, "Half an ");
    ASSERT_EQ(kind(session()->stream()), "streaming:Half an ");
    session()->cancelStreaming();

    // No events are processed between the cancel and these checks: closing the request, returning
    // to idle and showing the partial answer all happen within cancelStreaming().
    EXPECT_TRUE(client->isClosed(0)) << "the client's request ended";
    EXPECT_EQ(kind(session()->stream()), "idle");
    ASSERT_EQ(shown().size(), 2);
    EXPECT_EQ(shown()[1].content, "Half an ");
    EXPECT_EQ(shown()[1].conversationId, std::nullopt);
    EXPECT_EQ(stored().size(), 1) << "the partial answer is not stored";
    EXPECT_EQ(client->requests.size(), 1) << "no title for a stopped answer";
}

// An answer of megabytes that arrives in one chunk is shown as that chunk's
// characters: a copy of them held the window.
TEST_F(SendPipeline, AnAnswerArrivingAsOneChunkIsHeldWithoutACopy) {
    ask("Hi");
    const QString chunk(1000000, u'x');
    client->sendChunk(0, chunk);
    const auto* streaming = std::get_if<ChatStateStreaming>(&session()->stream());
    ASSERT_NE(streaming, nullptr);
    // The addresses are compared, not the characters. A QString shares its buffer when it is
    // passed on, so the same address proves that no step made a deep copy, while equal text would
    // pass with one. constData() is used because data() on a non-const string could itself detach.
    EXPECT_EQ(streaming->partialContent.view().data(), chunk.constData());
}

TEST_F(SendPipeline, AnonymousModeSendsTheBareText) {
    panel.setAnonymous(true);
    // The assembler does return a block here, so its absence from the prompt comes from the
    // anonymous mode and not from a lack of context.
    assembler->scriptResult(assembledContext("[Notes] secret plans", {{"Notes", 0.9}}));
    assembler->scriptResult(assembledContext("[Notes] secret plans", {{"Notes", 0.9}}));
    client->scriptAnswer({"ok"});
    MessageCapture capture;
    ask("Hi");
    ASSERT_TRUE(processEventsUntil([&] { return client->isClosed(0); }));
    EXPECT_EQ(client->requests[0].prompt, "Hi");
    EXPECT_TRUE(capture.lines().contains("Registered Sources: 0"));
    EXPECT_FALSE(capture.anyContains("Recent context available"));
    EXPECT_EQ(panel.weightOf("s1"), 0.9) << "the weights still reach the panel";
}

TEST_F(SendPipeline, TheAssembledBlockStaysOffTheConsoleUnlessAskedFor) {
    assembler->scriptResult(assembledContext("private-document-text", {{"Notes", 0.5}}));
    assembler->scriptResult(assembledContext("private-document-text", {{"Notes", 0.5}}));
    client->scriptAnswer({"ok"});
    MessageCapture capture;
    ask("Hi");
    ASSERT_TRUE(processEventsUntil([&] { return client->isClosed(0); }));
    // This line shows that a block was really put before the prompt. Without it, the next check
    // would also pass for a send without context.
    EXPECT_TRUE(capture.anyContains("📝 Context prepended to prompt"));
    EXPECT_FALSE(capture.anyContains("private-document-text"));
}

TEST_F(SendPipeline, AModelChangeWhileStreamingKeepsTheOldAnswerApartFromTheNextSend) {
    ask("Hi", {userMessage("earlier")});
    // Keeps hold of the client that is streaming, since after the model change "client" stands for
    // the new one, whose requests count from 0 again.
    const std::shared_ptr<ScriptedModelProvider> first = client;
    first->sendChunk(0, "old ");

    selectModel(std::make_shared<ScriptedModelProvider>(8192, "second-model"));
    EXPECT_EQ(kind(session()->stream()), "streaming:old ") << "the answer under way still shows, with its Stop";
    {
        // The capture covers the stop alone, so the line found below was printed by it.
        MessageCapture capture;
        session()->cancelStreaming();
        EXPECT_TRUE(capture.lines().contains("🛑 ScriptedModelProvider: Cancelling active HTTP request"))
            << "the stop reached the client that streams, not the new one, which has nothing to stop";
    }
    EXPECT_TRUE(first->isClosed(0));

    // A later send on the new model is not touched by anything the old client still reports.
    ask("Again", {userMessage("earlier")});
    // The old request is already closed. If its late chunk or its end still reached the session,
    // the state would contain "late" or would have gone idle before the new answer ended.
    first->sendChunk(0, "late");
    first->finish(0);
    client->sendChunk(0, "new");
    EXPECT_EQ(kind(session()->stream()), "streaming:new");
    client->finish(0);
    ASSERT_TRUE(processEventsUntil([&] { return shown().last().content == "new"; }));
    EXPECT_EQ(shown().last().modelName, QString("second-model"));
}

TEST_F(SendPipeline, TheBudgetFollowsTheModelsWindowAndTheHistory) {
    struct Case {
        std::optional<int> window;
        QList<Message> history;
        std::optional<std::int32_t> budget;
        const char* line;
    };
    // The budget is the window less 1324 less the history, and not below zero: 2000 - 1324 - 800 =
    // -124 becomes 0, and 10000 - 1324 - 0 = 8676. Without a known window there is no budget at
    // all, which is different from a budget of 0.
    const QList<Case> cases = {
        {std::nullopt, {}, std::nullopt, "💰 Context budget: unlimited tokens"},
        {2000, {userMessage({}, 3184)}, 0, "💰 Context budget: 0 tokens"},  // 796 + 4 = 800 tokens of history
        {10000, {}, 8676, "💰 Context budget: 8676 tokens"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        selectModel(std::make_shared<ScriptedModelProvider>(c.window));
        client->scriptAnswer({});
        // The assembler outlives the cases, so its calls are cleared to make index 1 the budgeted
        // pass of this send.
        assembler->calls.clear();
        MessageCapture capture;
        ask("Hi", c.history);
        ASSERT_TRUE(processEventsUntil([&] { return client->isClosed(0); }));
        ASSERT_EQ(assembler->calls.size(), 2);
        EXPECT_EQ(assembler->calls[1].maxTokens, c.budget);
        EXPECT_TRUE(capture.lines().contains(c.line));
    }
}

TEST_F(SendPipeline, EntriesAreMatchedToSourcesByDisplayName) {
    panel.addSource("s2", "Notes");  // same display name: the later source wins
    panel.addSource("s3", "Plans", {}, SourceMix{.included = false, .lockedRelevance = 0.5, .muted = true});
    // The results of both passes are scripted alike, so the expected weights do not depend on
    // which pass delivers them.
    for (int pass = 0; pass < 2; ++pass) {
        // Two entries are named "Notes" and both go to s2, where the last value, 0.75, stands.
        // "Unknown" and the empty name match no source and are passed over. The overflowed sources
        // are given by id, not by display name.
        assembler->scriptResult(assembledContext(
            "block", {{"Notes", 0.25}, {"Notes", 0.75}, {"Unknown", 0.1}, {"", 0.3}}, {"s3"}));
    }
    client->scriptAnswer({});
    ask("Hi", {userMessage("earlier")});
    ASSERT_TRUE(processEventsUntil([&] { return client->isClosed(0); }));
    EXPECT_EQ(panel.weightOf("s2"), 0.75);
    EXPECT_EQ(panel.weightOf("s1"), std::nullopt);
    EXPECT_TRUE(panel.isOverflowed("s3"));
    // The locks follow the order in which the sources were added: s1, s2, s3. The lock of s3
    // carries its fixed relevance and its muting even though the source is not included.
    EXPECT_EQ(assembler->calls[0].locks.value(2), (SourceLock{"s3", 0.5, true, false}))
        << "every source gets a lock, included or not";
}

// The user leaves the conversation an answer was asked in while it streams:
// a new conversation (none open, as New Conversation leaves it) or another
// stored one.
TEST_F(SendPipeline, WhatASendProducesGoesToTheConversationItWasAskedIn) {
    enum class Ending { finished, serviceFailure, stopped };
    struct Case {
        const char* name;
        bool intoAnotherConversation;
        Ending ending;
        QString stored;  // the asked conversation's last stored message
    };
    // After a stop the last stored message is the question, "Where?", because the partial answer
    // is not stored. A service failure stores its error in place of the half answer.
    const QList<Case> cases = {
        {"an answer that ends", false, Ending::finished, "Half an answer"},
        {"an answer that ends, another conversation open", true, Ending::finished, "Half an answer"},
        {"a service failure", false, Ending::serviceFailure, "❌ **Error**: Ollama is gone."},
        {"a service failure, another conversation open", true, Ending::serviceFailure, "❌ **Error**: Ollama is gone."},
        {"a stop, then another conversation opened", true, Ending::stopped, "Where?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session()->show(std::nullopt, {});
        // A new client for each case makes the question's request number 0 again.
        client = std::make_shared<ScriptedModelProvider>();
        selectModel(client);
        const std::shared_ptr<ConversationRepository> repository = objects.conversationRepository();
        const Conversation other = waitForTask(repository->createConversation("Other", repository->deletionMark()));
        const Message otherMessage = userMessage("from the other conversation");
        // Counted after "Other" was created, so the one conversation added later can only be the
        // asked one.
        const qsizetype conversationsBefore = waitForTask(repository->getAllConversations()).size();

        ask("Where?", {userMessage("earlier")});
        // Both are taken now, because the next show() changes which conversation is open and the
        // asked one is still needed to read its messages and to return to it.
        const std::optional<Conversation> askedConversation = session()->openConversation();
        const QString asked = openConversation();
        client->sendChunk(0, "Half an answer");
        if (c.ending == Ending::stopped) {
            // Stop is offered in the conversation whose answer it stops.
            session()->cancelStreaming();
        }
        if (c.intoAnotherConversation) {
            session()->show(other, {otherMessage});
        } else {
            session()->show(std::nullopt, {});
        }
        // The answer ends after the user has left, so its result has to find the asked
        // conversation without it being open.
        switch (c.ending) {
        case Ending::finished: client->finish(0); break;
        case Ending::serviceFailure:
            client->fail(0, std::make_exception_ptr(ProviderException::networkError("Ollama is gone.")));
            break;
        case Ending::stopped: break;
        }
        ASSERT_TRUE(processEventsUntil([&] { return kind(session()->stream()) == "idle"; }));
        // The idle state above belongs to the conversation now open and may hold before the
        // background send has stored anything, so the store itself is watched.
        ASSERT_TRUE(processEventsUntil(
            [&] { return waitForTask(repository->getMessages(asked)).last().content == c.stored; }));

        EXPECT_EQ(shown(), c.intoAnotherConversation ? QList<Message>{otherMessage} : QList<Message>{})
            << "nothing of the asked conversation shows in the open one";
        EXPECT_TRUE(waitForTask(repository->getMessages(other.id)).isEmpty());
        EXPECT_EQ(waitForTask(repository->getAllConversations()).size(), conversationsBefore + 1)
            << "no conversation is made for the failure";
        session()->show(askedConversation, {});
        EXPECT_EQ(kind(session()->stream()), "idle") << "back in the asked conversation, nothing is under way";
    }
}

TEST_F(SendPipeline, BackInItsConversationTheAnswerShowsAsItEnds) {
    ask("Where?", {userMessage("earlier")});
    const std::optional<Conversation> asked = session()->openConversation();
    // The shown messages are kept to hand them back to the session below. The streaming text is
    // not part of them, so seeing "There" again proves that the session kept it.
    const QList<Message> askedShown = shown();
    client->sendChunk(0, "There");
    session()->show(std::nullopt, {});
    session()->show(asked, askedShown);
    EXPECT_EQ(kind(session()->stream()), "streaming:There");
    client->finish(0);
    ASSERT_TRUE(processEventsUntil([&] { return shown().size() == askedShown.size() + 1; }));
    EXPECT_EQ(shown().last().content, "There");
}

TEST_F(SendPipeline, ASendInAnotherConversationLeavesTheEarlierAnswerStreamingIntoItsOwn) {
    const std::shared_ptr<ConversationRepository> repository = objects.conversationRepository();
    ask("First?", {userMessage("earlier")});
    const QString first = openConversation();
    client->sendChunk(0, "first ");

    session()->show(std::nullopt, {});
    // Created after the switch and before the second send, so it records the states from there on.
    // A state written by the first answer would stand out among them.
    StreamRecorder recorder(*session());
    ask("Second?");
    const QString second = openConversation();
    client->sendChunk(0, "answer");
    // Request 0 belongs to the first question and ends while the second answer is still open. Both
    // requests run on the same client and are told apart by their index.
    client->finish(0);
    ASSERT_TRUE(processEventsUntil([&] { return waitForTask(repository->getMessages(first)).size() == 2; }));
    EXPECT_EQ(waitForTask(repository->getMessages(first)).last().content, "first answer");
    client->sendChunk(1, "second answer");
    client->finish(1);
    ASSERT_TRUE(processEventsUntil([&] { return waitForTask(repository->getMessages(second)).size() == 2; }));

    EXPECT_TRUE(client->requests[1].history.isEmpty());
    EXPECT_EQ(recorder.kinds(),
              (QStringList{"sending", "sending", "sending", "sending", "streaming:second answer", "idle"}))
        << "the earlier answer no longer writes the chat state";
    ASSERT_EQ(shown().size(), 2);
    EXPECT_EQ(shown()[0].content, "Second?");
    EXPECT_EQ(shown()[1].content, "second answer");
}

TEST_F(SendPipeline, AnAnswerThatFailsInTheBackgroundLeavesItsErrorInItsConversation) {
    // A dropped connection of a hosted service is no service error and would
    // only set the chat state, which belongs to the send shown now.
    const std::shared_ptr<ConversationRepository> repository = objects.conversationRepository();
    ask("First?", {userMessage("earlier")});
    const QString first = openConversation();
    client->sendChunk(0, "first ");
    session()->show(std::nullopt, {});
    ask("Second?");
    client->sendChunk(1, "still here");

    // The same kind of failure in the open conversation sets the error state and stores nothing.
    // In the background there is no state to show it in, so it is stored as a message, with the
    // prefix "Exception: " kept.
    client->fail(0, std::make_exception_ptr(PlainException("The connection was lost.")));
    ASSERT_TRUE(processEventsUntil([&] { return waitForTask(repository->getMessages(first)).size() == 2; }));
    EXPECT_EQ(waitForTask(repository->getMessages(first)).last().content,
              "❌ **Error**: Exception: The connection was lost.");
    EXPECT_EQ(kind(session()->stream()), "streaming:still here") << "the shown answer goes on";
    // The second answer is still streaming and so is not yet in the message list.
    ASSERT_EQ(shown().size(), 1);
    EXPECT_EQ(shown()[0].content, "Second?");
}

TEST_F(SendPipeline, StoppingTheAnswerOfAConversationInTheBackgroundStoresNothing) {
    const std::shared_ptr<ConversationRepository> repository = objects.conversationRepository();
    ask("First?", {userMessage("earlier")});
    const QString first = openConversation();
    session()->show(std::nullopt, session()->messageList());
    ask("Second?", {userMessage("earlier")});
    client->sendChunk(1, "still here");

    // Stops the send of the named conversation, not the one on screen. Request 0 is closed when
    // the call returns, and request 1 must stay open.
    session()->letGoOf(first);
    EXPECT_TRUE(client->isClosed(0));
    EXPECT_FALSE(client->isClosed(1)) << "the shown answer goes on";
    EXPECT_EQ(kind(session()->stream()), "streaming:still here");
    client->finish(1);
    ASSERT_TRUE(processEventsUntil([&] { return kind(session()->stream()) == "idle"; }));
    EXPECT_EQ(waitForTask(repository->getMessages(first)).size(), 1) << "only the question";
}

TEST(ChatTitle, IsTheAnswerCleanedAndOnlyWhenShortEnough) {
    // Quotes and the spaces around them are removed first, the length is measured afterwards. 49
    // characters pass and 50 do not. The last case has 53 characters as it arrives and 49 once
    // cleaned, so it is kept. An empty result counts as no title.
    const QList<QPair<QString, std::optional<QString>>> cases = {
        {"\"My Title\"", "My Title"},
        {"  'Trip planning'\n", "Trip planning"},
        {"\"\"", std::nullopt},
        {QString(49, 'a'), QString(49, 'a')},
        {QString(50, 'a'), std::nullopt},
        {"\" " + QString(49, 'b') + " \"", QString(49, 'b')},
    };
    for (const auto& [answer, title] : cases) {
        EXPECT_EQ(cleanTitle(answer), title) << answer.toStdString();
    }
}

}  // namespace

