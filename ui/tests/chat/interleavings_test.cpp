// A send waits at each of its awaits in turn (the router held for it, the
// weights pass, the assembly pass, the pause before its request, a changed
// key being read, its answer streaming, its title being asked for) while the
// user does one thing more: opens another conversation, starts a new one,
// deletes the send's conversation or all data, takes anonymous mode, unticks
// the source, deletes or replaces the service's key, or chooses another
// service. Every row is the same send and the same checks: the question is
// stored in its conversation and goes out with the context, service and
// model of its Enter; nothing deleted is listed or on disk; no request made
// after a key was deleted or replaced carries the old key; the open
// conversation is the last one the user chose; nothing typed is lost
// without a message. The openings of a conversation, and the choice of a
// service while its key is read, overlap the same way.
//
// Everything runs over the real objects: the context panel, the router
// synchronisation, the store and the keys; the router and the assembly are
// stand-ins that act as the native core does (the assembly reads what the
// router holds when it runs).

#include "chat_send_fixture.hpp"

#include <QDir>
#include <QFile>
#include <functional>

#include "event_wait.hpp"
#include "features/chat/data/conversation_repository_impl.hpp"
#include "held_conversation_repository.hpp"
#include "qt_gtest_printers.hpp"
#include "wait_for_task.hpp"

namespace {

// Where the send waits when the user acts.
enum class Await { routerHold, weightsPass, assemblyPass, pauseBeforeRequest, changedKeyRead, answer, title };
// What the user does then.
enum class Act {
    openB,
    newConversation,
    deleteTheConversation,
    deleteAllData,
    anonymousMode,
    untickTheSource,
    deleteTheKey,
    replaceTheKey,
    chooseOllama
};

const char* nameOf(Await await) {
    switch (await) {
    case Await::routerHold: return "RouterHold";
    case Await::weightsPass: return "WeightsPass";
    case Await::assemblyPass: return "AssemblyPass";
    case Await::pauseBeforeRequest: return "PauseBeforeRequest";
    case Await::changedKeyRead: return "ChangedKeyRead";
    case Await::answer: return "Answer";
    case Await::title: return "Title";
    }
    return "";
}

const char* nameOf(Act act) {
    switch (act) {
    case Act::openB: return "OpenB";
    case Act::newConversation: return "NewConversation";
    case Act::deleteTheConversation: return "DeleteTheConversation";
    case Act::deleteAllData: return "DeleteAllData";
    case Act::anonymousMode: return "AnonymousMode";
    case Act::untickTheSource: return "UntickTheSource";
    case Act::deleteTheKey: return "DeleteTheKey";
    case Act::replaceTheKey: return "ReplaceTheKey";
    case Act::chooseOllama: return "ChooseOllama";
    }
    return "";
}

const QString question = QStringLiteral("What is the plan?");
const QString theContext = QStringLiteral("[Notes] s1");
const QString titlePromptStart = QStringLiteral("Generate a short, descriptive title");

// One request a model client received: with the key and model of the
// selection the client was made for.
struct SentRequest {
    std::optional<QString> key;
    QString model;
    QString prompt;
};

// The conversations and the key of every row: B stored with one message,
// Claude selected with "key-1", the source "Notes" included.
class Overlaps : public SendPipeline {
public:
    void SetUp() override {
        SendPipeline::SetUp();
        AppParts& parts = objects.parts();
        repository = std::make_shared<HeldConversationRepository>(std::make_shared<ConversationRepositoryImpl>(
            objects.store(), objects.messageIndex(), objects.conversationIndex()));
        parts.conversationRepository.replace(repository);
        parts.makeClient.replace([this](const ServiceSelection& selection) {
            auto made = std::make_shared<ScriptedModelProvider>(8192, selection.model, selection.service);
            made->onRequest = [this, key = selection.apiKey, model = selection.model](const auto& request) {
                sent.append(SentRequest{key, model, request.prompt});
            };
            clients.append(made);
            return made;
        });
        b = waitForTask(repository->createConversation("B", repository->deletionMark()));
        Message message = userMessage("B's question");
        message.conversationId = b.id;
        waitForTask(repository->addMessage(b.id, message, repository->deletionMark()));
        waitForTask(objects.apiKeys()->store(ModelService::claude, "key-1"));
        waitForTask(objects.modelSelection()->selectClaude());
        claudeModel = objects.modelSelection()->model();
        session();
        ASSERT_TRUE(processEventsUntil([&] { return registry->heldCount() == 0; }));
    }

    // The open request whose prompt passes, if any.
    std::optional<std::pair<std::shared_ptr<ScriptedModelProvider>, int>> openRequest(
        const std::function<bool(const QString&)>& matches) {
        for (const auto& made : clients) {
            for (int index = 0; index < made->requests.size(); ++index) {
                if (!made->isClosed(index) && matches(made->requests[index].prompt)) {
                    return std::pair{made, index};
                }
            }
        }
        return std::nullopt;
    }
    static bool isTitle(const QString& prompt) { return prompt.startsWith(titlePromptStart); }
    static bool isChat(const QString& prompt) { return !isTitle(prompt); }

    std::optional<SentRequest> chatRequest() const {
        for (const SentRequest& request : sent) {
            if (isChat(request.prompt)) {
                return request;
            }
        }
        return std::nullopt;
    }

    // Runs an action of the user's that may wait on what the test holds.
    void start(QCoro::Task<> action) {
        ++running;
        [](QCoro::Task<> task, int& count) -> QCoro::Task<> {
            try {
                co_await std::move(task);
            } catch (...) {
            }
            --count;
        }(std::move(action), running);
    }

    // Lets everything held go, answers every request still open and runs the
    // event loop until nothing is under way and finished() holds.
    void settle(const std::function<bool()>& finished = [] { return true; }) {
        for (int round = 0; round < 40; ++round) {
            registry->holdAnswers(false);
            registry->releaseAll();
            assembler->releaseHeld();
            gate.open();
            keyStore->holdReads = false;
            keyStore->releaseHeldReads();
            repository->releaseOpenings();
            if (const auto title = openRequest(isTitle)) {
                title->first->sendChunk(title->second, "A Title");
                title->first->finish(title->second);
            }
            if (const auto chat = openRequest(isChat)) {
                chat->first->sendChunk(chat->second, "The answer");
                chat->first->finish(chat->second);
            }
            const bool quiet = processEventsUntil(
                [&] {
                    return running == 0 && registry->heldCount() == 0 && !assembler->isHolding() &&
                           repository->openingsUnderWay() == 0 && !session()->streaming() &&
                           !openRequest([](const QString&) { return true; }) && finished();
                },
                200);
            if (quiet) {
                QCoreApplication::processEvents();
                return;
            }
        }
        FAIL() << "the send never settled";
    }

    QStringList messageFilesOf(const QString& conversationId) const {
        return QDir(root.filePath("messages")).entryList({conversationId + "_*"}, QDir::Files);
    }

    QStringList contents(const QList<Message>& messages) const {
        QStringList result;
        for (const Message& message : messages) {
            result.append(message.content);
        }
        return result;
    }

    std::shared_ptr<HeldConversationRepository> repository;
    QList<std::shared_ptr<ScriptedModelProvider>> clients;
    QList<SentRequest> sent;
    Conversation b;
    QString claudeModel;
    int running = 0;
};

class SendOverlaps : public Overlaps, public ::testing::WithParamInterface<std::tuple<Await, Act>> {
public:
    // Holds the send where the row says, sends, and returns once it waits there.
    void sendAndWait(Await await) {
        switch (await) {
        case Await::routerHold:
            registry->holdAnswers(true);
            break;
        case Await::weightsPass:
            assembler->holdCall(static_cast<int>(assembler->calls.size()) + 1);
            break;
        case Await::assemblyPass:
            assembler->holdCall(static_cast<int>(assembler->calls.size()) + 2);
            break;
        case Await::pauseBeforeRequest:
        case Await::changedKeyRead:
            gate.holding = true;
            gate.only = 100;
            break;
        case Await::answer:
        case Await::title:
            break;
        }
        session()->send(question);
        switch (await) {
        case Await::routerHold:
            ASSERT_TRUE(processEventsUntil([&] { return registry->heldCount() > 0; }));
            break;
        case Await::weightsPass:
        case Await::assemblyPass:
            ASSERT_TRUE(processEventsUntil([&] { return assembler->isHolding(); }));
            break;
        case Await::pauseBeforeRequest:
            ASSERT_TRUE(processEventsUntil([&] { return gate.waiting == 1; }));
            break;
        case Await::changedKeyRead: {
            // The key is replaced before the request: the send reads it anew,
            // and that read waits.
            ASSERT_TRUE(processEventsUntil([&] { return gate.waiting == 1; }));
            waitForTask(objects.apiKeys()->store(ModelService::claude, "key-2"));
            keyStore->holdReads = true;
            const int reads = keyStore->reads;
            gate.open();
            ASSERT_TRUE(processEventsUntil([&] { return keyStore->reads > reads; }));
            break;
        }
        case Await::answer:
            ASSERT_TRUE(processEventsUntil([&] { return openRequest(isChat).has_value(); }));
            openRequest(isChat)->first->sendChunk(openRequest(isChat)->second, "The ");
            break;
        case Await::title: {
            ASSERT_TRUE(processEventsUntil([&] { return openRequest(isChat).has_value(); }));
            const auto chat = *openRequest(isChat);
            chat.first->sendChunk(chat.second, "The answer");
            chat.first->finish(chat.second);
            ASSERT_TRUE(processEventsUntil([&] { return openRequest(isTitle).has_value(); }));
            break;
        }
        }
    }

    void act(Act what, const QString& conversation) {
        switch (what) {
        case Act::openB:
            session()->switchToConversation(b.id);
            ASSERT_TRUE(processEventsUntil([&] { return session()->currentConversationId() == b.id; }));
            break;
        case Act::newConversation:
            session()->newConversation();
            break;
        case Act::deleteTheConversation: {
            bool deleted = false;
            QObject::connect(objects.conversations().get(), &Conversations::conversationDeleted,
                             [&](const QString& id) { deleted = deleted || id == conversation; });
            objects.conversations()->deleteConversation(conversation);
            ASSERT_TRUE(processEventsUntil([&] { return deleted; }));
            break;
        }
        case Act::deleteAllData:
            start(objects.localDataDeletion()->run());
            break;
        case Act::anonymousMode:
            panel.setAnonymous(true);
            break;
        case Act::untickTheSource:
            start(objects.contextSession()->mixer()->toggle("s1"));
            ASSERT_TRUE(processEventsUntil([&] { return !objects.contextSession()->mixer()->settings().isIncluded("s1"); }));
            scheduler->advance(ContextRouterSync::settleTime);
            break;
        case Act::deleteTheKey:
            start(objects.apiKeys()->remove(ModelService::claude));
            ASSERT_TRUE(processEventsUntil([&] { return !keyStore->items.contains("claude_api_key"); }));
            break;
        case Act::replaceTheKey:
            start(objects.apiKeys()->store(ModelService::claude, "key-3"));
            ASSERT_TRUE(processEventsUntil([&] { return keyStore->items.value("claude_api_key") == "key-3"; }));
            break;
        case Act::chooseOllama:
            objects.modelSelection()->selectOllama();
            break;
        }
    }
};

TEST_P(SendOverlaps, TheQuestionGoesOutAsItWasAskedAndNothingDeletedComesBack) {
    const auto [await, what] = GetParam();
    ASSERT_NO_FATAL_FAILURE(sendAndWait(await));
    const QString conversation = session()->currentConversationId();
    ASSERT_FALSE(conversation.isEmpty()) << "the question's conversation is made first";
    ASSERT_EQ(contents(storedIn(conversation)).value(0), question) << "the question is stored first";
    // A key changed before the user acts: requests made since carry the new one.
    const QString keyNow = await == Await::changedKeyRead ? "key-2" : "key-1";
    const qsizetype sentBeforeAct = sent.size();

    ASSERT_NO_FATAL_FAILURE(act(what, conversation));
    const bool deleted = what == Act::deleteTheConversation || what == Act::deleteAllData;
    // Until the send has gone as far as it may: its answer and title asked for
    // and the answer stored, or (the key deleted) its error told.
    ASSERT_NO_FATAL_FAILURE(settle([&] {
        if (deleted) {
            return true;
        }
        const bool told = !session()->errorText().isEmpty() ||
                          !contents(storedIn(conversation)).filter("❌ **Error**").isEmpty();
        const bool titled = std::any_of(sent.begin(), sent.end(), [](const SentRequest& r) { return isTitle(r.prompt); });
        const bool answered = !contents(storedIn(conversation)).filter("answer").isEmpty();
        return what == Act::deleteTheKey ? told || answered : answered && titled;
    }));

    const QList<Conversation> listed = waitForTask(repository->getAllConversations());
    if (deleted) {
        EXPECT_FALSE(QFile::exists(root.filePath("conversations/" + conversation))) << "the deleted conversation is gone";
        EXPECT_TRUE(messageFilesOf(conversation).isEmpty()) << "with every message of it";
        EXPECT_TRUE(std::none_of(listed.begin(), listed.end(), [&](const Conversation& c) { return c.id == conversation; }))
            << "and it is not listed";
    } else {
        const std::optional<SentRequest> chat = chatRequest();
        const QStringList stored = contents(storedIn(conversation));
        EXPECT_EQ(stored.value(0), question) << "stored once, first, in its own conversation";
        EXPECT_EQ(stored.count(question), 1);
        if (chat) {
            EXPECT_TRUE(chat->prompt.contains(theContext)) << "the context of the key press: " << chat->prompt.toStdString();
            EXPECT_TRUE(chat->prompt.contains(question));
            EXPECT_EQ(chat->model, claudeModel) << "the service and model of the key press";
            EXPECT_EQ(stored.filter("answer").size(), 1) << "the answer, stored with its question: "
                                                         << stored.join(" | ").toStdString();
        } else {
            // Only a deleted key keeps the question from going out; the user is told.
            EXPECT_EQ(what, Act::deleteTheKey);
            const QString error = session()->currentConversationId() == conversation
                                      ? session()->errorText()
                                      : stored.filter("❌ **Error**").join("");
            EXPECT_TRUE(error.contains("API key not configured")) << "says why: " << error.toStdString();
        }
    }
    if (what != Act::deleteAllData) {
        EXPECT_EQ(contents(storedIn(b.id)), QStringList{"B's question"}) << "nothing of the send in B";
    }
    for (qsizetype i = sentBeforeAct; i < sent.size(); ++i) {
        if (what == Act::deleteTheKey) {
            EXPECT_FALSE(sent[i].key.has_value()) << "a deleted key is never sent: " << sent[i].prompt.toStdString();
        } else if (what == Act::replaceTheKey) {
            EXPECT_EQ(sent[i].key, QString("key-3")) << sent[i].prompt.toStdString();
        } else if (sent[i].model == claudeModel) {
            EXPECT_EQ(sent[i].key, keyNow) << sent[i].prompt.toStdString();
        }
    }
    const QString expectedOpen = what == Act::openB                                               ? b.id
                                 : what == Act::newConversation || what == Act::deleteAllData ||
                                           what == Act::deleteTheConversation ? QString()
                                                                             : conversation;
    EXPECT_EQ(session()->currentConversationId(), expectedOpen) << "the conversation the user chose last";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SendOverlaps,
    ::testing::Combine(::testing::Values(Await::routerHold, Await::weightsPass, Await::assemblyPass,
                                         Await::pauseBeforeRequest, Await::changedKeyRead, Await::answer, Await::title),
                       ::testing::Values(Act::openB, Act::newConversation, Act::deleteTheConversation,
                                         Act::deleteAllData, Act::anonymousMode, Act::untickTheSource,
                                         Act::deleteTheKey, Act::replaceTheKey, Act::chooseOllama)),
    [](const ::testing::TestParamInfo<std::tuple<Await, Act>>& info) {
        return std::string(nameOf(std::get<0>(info.param))) + "Then" + nameOf(std::get<1>(info.param));
    });

// The key was deleted before Enter: the question is shown and stored with the
// missing-key error, and once a key is stored again Retry sends that question.
TEST_F(Overlaps, AQuestionAfterTheKeyWasDeletedIsKeptAndRetrySendsIt) {
    waitForTask(objects.apiKeys()->remove(ModelService::claude));
    ASSERT_TRUE(processEventsUntil([&] { return keyStore->reads >= 2; }));
    QCoreApplication::processEvents();
    session()->send("after delete");
    ASSERT_TRUE(processEventsUntil([&] { return !session()->errorText().isEmpty(); }));
    const QString conversation = session()->currentConversationId();
    EXPECT_EQ(contents(session()->messageList()), QStringList{"after delete"});
    EXPECT_EQ(contents(storedIn(conversation)), QStringList{"after delete"});
    EXPECT_TRUE(session()->errorText().contains("API key not configured"));
    EXPECT_TRUE(sent.isEmpty());

    waitForTask(objects.apiKeys()->store(ModelService::claude, "key-2"));
    ASSERT_TRUE(processEventsUntil([&] { return objects.modelSelection()->take().selection.apiKey == QString("key-2"); }));
    session()->retryLastMessage();
    ASSERT_NO_FATAL_FAILURE(settle());
    ASSERT_TRUE(chatRequest().has_value());
    EXPECT_TRUE(chatRequest()->prompt.contains("after delete"));
    EXPECT_EQ(chatRequest()->key, QString("key-2"));
}

// The user opens B, and while B is read does one thing more.
enum class WhileOpening { openC, newConversation, deleteB, deleteAllData, bsAnswerEnds };

class OpeningOverlaps : public Overlaps, public ::testing::WithParamInterface<WhileOpening> {};

TEST_P(OpeningOverlaps, TheLastChoiceIsOpenAndNeverADeletedOne) {
    const WhileOpening what = GetParam();
    const Conversation c = waitForTask(repository->createConversation("C", repository->deletionMark()));
    if (what == WhileOpening::bsAnswerEnds) {
        // An answer under way in B while the user is elsewhere.
        session()->switchToConversation(b.id);
        ASSERT_TRUE(processEventsUntil([&] { return session()->currentConversationId() == b.id; }));
        session()->send("In B");
        ASSERT_TRUE(processEventsUntil([&] { return openRequest(isChat).has_value(); }));
        session()->switchToConversation(c.id);
        ASSERT_TRUE(processEventsUntil([&] { return session()->currentConversationId() == c.id; }));
    }
    // B is read as it is now; what was read arrives after the user's next step.
    repository->holdOpenings = true;
    session()->switchToConversation(b.id);
    ASSERT_TRUE(processEventsUntil([&] { return repository->heldOpenings() == 1; }));
    QString expectedOpen;
    switch (what) {
    case WhileOpening::openC:
        repository->holdOpenings = false;
        session()->switchToConversation(c.id);
        ASSERT_TRUE(processEventsUntil([&] { return session()->currentConversationId() == c.id; }));
        expectedOpen = c.id;
        break;
    case WhileOpening::newConversation:
        session()->newConversation();
        break;
    case WhileOpening::deleteB:
        objects.conversations()->deleteConversation(b.id);
        ASSERT_TRUE(processEventsUntil([&] { return !QFile::exists(root.filePath("conversations/" + b.id)); }));
        break;
    case WhileOpening::deleteAllData:
        start(objects.localDataDeletion()->run());
        break;
    case WhileOpening::bsAnswerEnds: {
        const auto chat = *openRequest(isChat);
        chat.first->sendChunk(chat.second, "B's answer");
        chat.first->finish(chat.second);
        ASSERT_TRUE(processEventsUntil([&] { return contents(storedIn(b.id)).contains("B's answer"); }));
        expectedOpen = b.id;
        break;
    }
    }
    ASSERT_NO_FATAL_FAILURE(settle());
    EXPECT_EQ(session()->currentConversationId(), expectedOpen) << "the conversation the user chose last";
    if (what == WhileOpening::bsAnswerEnds) {
        EXPECT_EQ(contents(session()->messageList()), (QStringList{"B's question", "In B", "B's answer"}))
            << "the answer that ended while B was read shows at once";
    }
    if (expectedOpen.isEmpty()) {
        EXPECT_TRUE(session()->messageList().isEmpty());
    }
    // A question now goes where the user is.
    session()->send("Next");
    ASSERT_NO_FATAL_FAILURE(settle());
    const QString next = session()->currentConversationId();
    EXPECT_TRUE(expectedOpen.isEmpty() ? next != b.id && next != c.id : next == expectedOpen);
    EXPECT_TRUE(contents(storedIn(next)).contains("Next"));
}

INSTANTIATE_TEST_SUITE_P(Rows, OpeningOverlaps,
                         ::testing::Values(WhileOpening::openC, WhileOpening::newConversation, WhileOpening::deleteB,
                                           WhileOpening::deleteAllData, WhileOpening::bsAnswerEnds),
                         [](const ::testing::TestParamInfo<WhileOpening>& info) {
                             switch (info.param) {
                             case WhileOpening::openC: return "OpenC";
                             case WhileOpening::newConversation: return "NewConversation";
                             case WhileOpening::deleteB: return "DeleteB";
                             case WhileOpening::deleteAllData: return "DeleteAllData";
                             case WhileOpening::bsAnswerEnds: return "BsAnswerEnds";
                             }
                             return "";
                         });

// The user chooses Claude, and while its key is read from the keyring does
// one thing more; then asks a question.
enum class WhileChoosing { deleteTheKey, replaceTheKey, chooseOllama };

class ChoosingOverlaps : public Overlaps, public ::testing::WithParamInterface<WhileChoosing> {};

TEST_P(ChoosingOverlaps, TheLastChoiceAnswersAndNoDeletedKeyIsSent) {
    const WhileChoosing what = GetParam();
    const std::shared_ptr<ModelSelection> selection = objects.modelSelection();
    selection->selectOllama();
    keyStore->holdReads = true;
    const int reads = keyStore->reads;
    selection->chooseService("claude");
    ASSERT_TRUE(processEventsUntil([&] { return keyStore->reads > reads; }));
    switch (what) {
    case WhileChoosing::deleteTheKey:
        start(objects.apiKeys()->remove(ModelService::claude));
        break;
    case WhileChoosing::replaceTheKey:
        start(objects.apiKeys()->store(ModelService::claude, "key-3"));
        break;
    case WhileChoosing::chooseOllama:
        selection->selectOllama();
        break;
    }
    ASSERT_NO_FATAL_FAILURE(settle());
    EXPECT_EQ(selection->service(), what == WhileChoosing::replaceTheKey ? "claude" : "ollama")
        << "the last choice the keyring allows";

    session()->send(question);
    ASSERT_NO_FATAL_FAILURE(settle([&] { return chatRequest().has_value(); }));
    for (const SentRequest& request : sent) {
        EXPECT_NE(request.key, QString("key-1")) << "no request carries the key deleted or replaced";
    }
    EXPECT_EQ(chatRequest()->key, what == WhileChoosing::replaceTheKey ? std::optional<QString>("key-3") : std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Rows, ChoosingOverlaps,
                         ::testing::Values(WhileChoosing::deleteTheKey, WhileChoosing::replaceTheKey,
                                           WhileChoosing::chooseOllama),
                         [](const ::testing::TestParamInfo<WhileChoosing>& info) {
                             switch (info.param) {
                             case WhileChoosing::deleteTheKey: return "DeleteTheKey";
                             case WhileChoosing::replaceTheKey: return "ReplaceTheKey";
                             case WhileChoosing::chooseOllama: return "ChooseOllama";
                             }
                             return "";
                         });

}  // namespace
