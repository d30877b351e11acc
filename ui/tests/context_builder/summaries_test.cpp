// The three summaries: the document panel's one-shot requests to the OpenAI
// service, and the builder's save, whose summaries the chat's model writes.

#include <gtest/gtest.h>

#include "qt_gtest_printers.hpp"

#include <nlohmann/json.hpp>

#include <QCoreApplication>

#include "app/wiring/app_objects.hpp"
#include "event_wait.hpp"
#include "fake_http_server.hpp"
#include "fake_secure_key_store.hpp"
#include "features/context_builder/built_source_saver.hpp"
#include "features/context_builder/context_builder.hpp"
#include "features/context_builder/simple_ai_service.hpp"
#include "features/context_builder/document_panel_summaries.hpp"
#include "features/models/data/provider_registry.hpp"
#include "message_capture.hpp"
#include "scripted_model_provider.hpp"
#include "service_streams.hpp"
#include "store_on_temp_root.hpp"
#include "wait_for_task.hpp"

namespace {

using Json = nlohmann::json;
using Decoding = ContextSourceRepository::Decoding;

// Checks summaries on two roads: the document panel's direct requests to the service, and the save
// of a built source, whose summaries come from the model it is given. Requests to the service end
// at a fake HTTP server, found through an environment variable or through the provider's own
// address; the other saves talk to a scripted model that the test answers by hand. Replies and
// store writes arrive through the event loop, so a test waits for a task or runs events until a
// condition holds. Saved sources are then read back from a store on a temporary root.
QString promptOf(const RecordedRequest& request) {
    return QString::fromStdString(Json::parse(request.body.toStdString())["messages"][0]["content"].get<std::string>());
}

// Builds the JSON {"choices":[{"message":{"content":text},"finish_reason":"stop"}]}. The brace
// depth matters: one level less around the choice and nlohmann would no longer make an array
// holding one object. The reason "stop" marks the text as whole; with "length" the same text would
// be refused.
ScriptedResponse completion(const std::string& text) {
    return ScriptedResponse{
        200, {}, {QByteArray::fromStdString(Json{{"choices", {{{"message", {{"content", text}}}, {"finish_reason", "stop"}}}}}.dump())}};
}

// The panel's requests run against the fake server, with the key in a fake key store and the
// document held by a real builder. Tests change the keys, the document or failBrief and call
// summaries() again; the next call sees the change.
class DocumentPanelSummaries : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("BREVANTIS_OPENAI_BASE_URL", server.baseUrl().toUtf8());
        keys->items.insert("openai_api_key", "sk-test-123");
        // Each summary answers with its role's name, found by its prompt.
        server.route("/v1/chat/completions", [this](const RecordedRequest& request) {
            const QString prompt = promptOf(request);
            // Only the brief request can be made to fail; the other two still succeed, so a
            // failure shows that one bad answer is enough to lose all three. The blanks around
            // "brief" show whether the text is trimmed.
            if (prompt.startsWith("Create a concise")) {
                return failBrief ? ScriptedResponse{500, {}, {"{\"error\":\"overloaded\"}"}} : completion(" brief ");
            }
            // A prompt with neither known opening falls through to "headline".
            return completion(prompt.startsWith("Create a comprehensive") ? "detailed" : "headline");
        });
        // Set here, before a test connects to the builder's signals, so this change is not among
        // those a test counts.
        builder.updateDocument(ContextDocument{"# Plan\nShip it."});
    }
    // The variable belongs to the whole process; left set, it would point later tests at a server
    // that is gone.
    void TearDown() override { qunsetenv("BREVANTIS_OPENAI_BASE_URL"); }

    DocumentSummaries summaries() { return waitForTask(summarizeForDocumentPanel(storage, document())); }
    // The error text the call fails with.
    QString failure() {
        // Turns the exception into text so that a test can compare it in one line. A call that
        // succeeds gives "no failure", which matches none of the expected error texts.
        try {
            summaries();
        } catch (const std::exception& error) {
            return QString::fromUtf8(error.what());
        }
        return "no failure";
    }
    ContextDocument document() const { return ContextDocument{builder.documentText()}; }

    // The builder's summaries through the panel's requests; nothing else is asked of it.
    ContextBuilderServices panelServices() {
        ContextBuilderServices services;
        services.summarize = [this](ContextDocument document) {
            return summarizeForDocumentPanel(storage, std::move(document));
        };
        return services;
    }

    FakeHttpServer server;
    // Shared with the storage service, so a test can add or clear keys after the service has been
    // made.
    std::shared_ptr<FakeSecureKeyStore> keys = std::make_shared<FakeSecureKeyStore>();
    std::shared_ptr<SecureStorageService> storage = std::make_shared<SecureStorageService>(keys);
    bool failBrief = false;
    // Declared last and so destroyed first: its summarize callback reads storage through this
    // fixture.
    ContextBuilder builder{panelServices()};
};

TEST_F(DocumentPanelSummaries, ThreeRequestsToTheOpenAiServiceGiveTheSummariesByRole) {
    // The new variable hides the method of the same name even in its own initializer, hence
    // this->.
    const DocumentSummaries summaries = this->summaries();

    EXPECT_EQ(summaries.detailed, "detailed");
    EXPECT_EQ(summaries.brief, " brief ") << "used as returned";
    EXPECT_EQ(summaries.headline, "headline");
    EXPECT_EQ(summaries.briefTokens, 4);
    ASSERT_EQ(server.requests().size(), 3);
    // The checks below hold for any of the three roles, so it does not matter which request came
    // first.
    const RecordedRequest& request = server.requests()[0];
    EXPECT_EQ(request.header("authorization"), "Bearer sk-test-123");
    const Json body = Json::parse(request.body.toStdString());
    EXPECT_EQ(body["model"], "gpt-4");
    EXPECT_EQ(body["temperature"], 0.7);
    // Compared as raw text because Json sorts an object's keys when parsing, so the parsed body
    // could not show their order.
    EXPECT_TRUE(request.body.startsWith(R"({"model":"gpt-4","messages":[{"role":"user","content":")")) << "keys in order";
}

// The builder shows the requests as processing and keeps their summaries.
TEST_F(DocumentPanelSummaries, TheBuilderShowsTheWorkAndTheSummaries) {
    std::vector<std::pair<bool, QString>> states;
    // Each entry is read from the builder at the moment of the signal, so it shows what a view
    // would draw on that change.
    QObject::connect(&builder, &ContextBuilder::documentChanged,
                     [&] { states.emplace_back(builder.processing(), builder.operation()); });
    bool generated = false;
    QObject::connect(&builder, &ContextBuilder::summariesGenerated, [&] { generated = true; });
    builder.generateSummaries();
    ASSERT_TRUE(processEventsUntil([&] { return generated; }));
    // One change when the work starts and one when it ends. A further announcement in between or
    // afterwards, up to the generated signal, would break this count.
    ASSERT_EQ(states.size(), 2);
    EXPECT_TRUE(states[0].first);
    EXPECT_EQ(states[0].second, "Generating summaries...");
    EXPECT_FALSE(states[1].first);
    EXPECT_EQ(builder.summaries(), QStringList({"detailed", " brief ", "headline"}));
}

TEST_F(DocumentPanelSummaries, OneFailedRequestFailsTheWholeCallWithItsText) {
    failBrief = true;
    // The text is wrapped twice: the inner part names the status and carries the service's body
    // unchanged, the outer part says which request failed.
    const QString expected = "AIServiceException: OpenAI request failed: AIServiceException: OpenAI API error: 500 - "
                             "{\"error\":\"overloaded\"}";
    EXPECT_EQ(failure(), expected);
    std::optional<QString> told;
    QObject::connect(&builder, &ContextBuilder::summariesFailed, [&](const QString& message) { told = message; });
    // The same failure again, now through the builder, which must report it by signal.
    builder.generateSummaries();
    ASSERT_TRUE(processEventsUntil([&] { return told.has_value(); }));
    EXPECT_EQ(*told, expected);
    EXPECT_FALSE(builder.processing());
    // The signal carries the bare error text; only the text kept for the document gets the leading
    // sentence.
    EXPECT_EQ(builder.documentError(), "Failed to generate summaries: " + expected);
}

TEST_F(DocumentPanelSummaries, WithoutAStoredKeyNothingIsSent) {
    keys->items.clear();
    EXPECT_EQ(failure(), "Bad state: No API key configured for openai");
    EXPECT_TRUE(server.requests().isEmpty());
    // The same storage object is used again, so a missing key must not be remembered as missing.
    keys->items.insert("openai_api_key", "sk-later");
    EXPECT_NO_THROW(summaries()) << "a key stored since is used";
}

TEST_F(DocumentPanelSummaries, ABlankDocumentIsRefusedBeforeAnyRequest) {
    // Three blanks, not an empty string: text made of white space counts as empty too.
    builder.updateDocument(ContextDocument{"   "});
    EXPECT_EQ(failure(), "Invalid argument(s): Document cannot be empty");
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(DocumentPanelSummaries, NoErrorTextCarriesTheKey) {
    failBrief = true;
    EXPECT_FALSE(failure().contains("sk-test"));
}

// The one-shot request on its own, against a service that misbehaves.
class OneShotRequest : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("BREVANTIS_OPENAI_BASE_URL", server.baseUrl().toUtf8());
        // Short enough for the silent service to end the test quickly; each test here must get its
        // reply from the local server within this time.
        service.setTimeout(std::chrono::milliseconds(200));
    }
    void TearDown() override { qunsetenv("BREVANTIS_OPENAI_BASE_URL"); }

    // The answer's text, or the text of the failure.
    QString answer() {
        // The two prefixes keep an answer that happens to read like an error apart from a real
        // failure.
        try {
            return "text: " + waitForTask(service.generateText("p"));
        } catch (const std::exception& error) {
            return "failure: " + QString::fromUtf8(error.what());
        }
    }

    FakeHttpServer server;
    // Made before SetUp sets the base URL, so the address must be looked up after construction,
    // not in the constructor.
    SimpleAIService service{"sk-test-123", ModelService::gpt, std::nullopt};
};

// "Generating summaries..." must not stay up for ever.
TEST_F(OneShotRequest, ASilentServiceTimesOut) {
    server.route("/v1/chat/completions", ScriptedResponse{200, {}, {}, false});
    EXPECT_EQ(answer(), "failure: AIServiceException: OpenAI request failed: ClientException: Connection timed out");
    // The timeout must also close the connection; giving up on the answer alone would leave the
    // request open at the server.
    EXPECT_TRUE(processEventsUntil([this] { return server.openConnections() == 0; }));
}

// A reply that broke off is named as such, not as a malformed answer.
TEST_F(OneShotRequest, AReplyThatBreaksOffNamesTheLostConnection) {
    // The body stops inside the string "Pa, so it cannot be parsed as JSON. The failure must speak
    // of the connection all the same.
    server.route("/v1/chat/completions", ScriptedResponse{200, {}, {R"({"choices":[{"message":{"content":"Pa)"}, true, true});
    // The network layer reports the closed connection, or the body shows it.
    const QString failure = answer();
    EXPECT_TRUE(failure == "failure: AIServiceException: OpenAI request failed: ClientException: Connection closed "
                           "before the full response was received" ||
                failure == "failure: AIServiceException: OpenAI request failed: the answer is not whole (the "
                           "connection may have closed early); try again")
        << failure.toStdString();
}

TEST_F(OneShotRequest, ARejectedKeySaysWhereToChangeIt) {
    server.route("/v1/chat/completions",
                 ScriptedResponse{401, {}, {R"({"error":{"message":"Incorrect API key provided","type":"invalid_request_error"}})"}});
    // For a 401 the service's own message is replaced by advice for the user, while a 500 keeps
    // the body as it came.
    EXPECT_EQ(answer(), "failure: AIServiceException: OpenAI request failed: AIServiceException: OpenAI API error: 401 - "
                        "OpenAI rejected the API key. Open Settings and check or replace the OpenAI API key.");
}

TEST_F(OneShotRequest, AHugeAnswerIsRefusedOnceItPassesTheCap) {
    // 64 pieces of 256 KiB make 16 MiB. Four pieces reach exactly 1 MiB, so the fifth is the first
    // to pass the cap. The bytes are not JSON either, so the size has to be judged before the body
    // is parsed.
    const QByteArray piece(256 * 1024, 'x');
    server.route("/v1/chat/completions", ScriptedResponse{200, {}, QList<QByteArray>(64, piece)});
    EXPECT_EQ(answer(), "failure: AIServiceException: OpenAI request failed: AIServiceException: The answer is larger "
                        "than 1 MiB");
    EXPECT_TRUE(processEventsUntil([this] { return server.openConnections() == 0; })) << "the request was ended";
}

TEST_F(OneShotRequest, AnAnswerCutOrBlockedIsNoAnswer) {
    // Sets the route anew for each call with the same text "Part", so the finish reason alone
    // decides between an answer and a failure.
    const auto endingWith = [this](const char* reason) {
        server.route("/v1/chat/completions",
                     ScriptedResponse{200, {}, {QByteArray::fromStdString(
                                                   Json{{"choices", {{{"message", {{"content", "Part"}}},
                                                                      {"finish_reason", reason}}}}}.dump())}});
        return answer();
    };
    EXPECT_EQ(endingWith("stop"), "text: Part");
    // The partial text is dropped, not handed on as if it were whole.
    EXPECT_EQ(endingWith("length"), "failure: AIServiceException: OpenAI request failed: AIServiceException: The "
                                    "answer was cut off at the length limit");
    EXPECT_EQ(endingWith("content_filter"),
              "failure: AIServiceException: OpenAI request failed: AIServiceException: OpenAI blocked the answer "
              "(reason: content_filter). Rephrase your message and send it again.");
}

// Saves go through one saver over a real repository, while the scripted model holds each summary
// request until the test answers it or a prepared script does.
class SavingSources : public ::testing::Test {
protected:
    std::shared_ptr<BuiltSourceSaver> sources() {
        // Made on first use and then kept, so later calls in a test share one saver with its
        // current operation and error. The factory makes a new writer each time, but always over
        // the same client, where the test finds the requests.
        if (!saver) {
            saver = std::make_shared<BuiltSourceSaver>(
                objects.contextSourceRepository(),
                [this] { return std::make_shared<SourceSummaryWriter>(client); });
        }
        return saver;
    }
    // The context panel's list of the sources, which follows the store.
    std::shared_ptr<ContextSourceListing> list() { return objects.contextSession()->sourceList(); }
    // Whether the list comes to hold count sources with no load running.
    bool listSettlesAt(qsizetype count) {
        auto sources = list();
        // Both conditions are needed: with count 0 the size alone could not tell an empty store
        // from a list that is still loading.
        return processEventsUntil(
            [&] { return !sources->isLoading() && sources->sources().size() == count; });
    }
    QList<ContextSource> stored() {
        return waitForTask(objects.contextSourceRepository()->getAll(Decoding::lenient));
    }
    std::optional<ContextSource> storedStrictly(const QString& id) {
        return waitForTask(objects.contextSourceRepository()->get(id, Decoding::strict));
    }

    // Declared before the objects that store files under it, so it outlives them.
    TempStoreRoot root;
    AppObjects objects{{.store = storeOn(root)}};
    std::shared_ptr<ScriptedModelProvider> client = std::make_shared<ScriptedModelProvider>();
    std::shared_ptr<BuiltSourceSaver> saver;
};

TEST_F(SavingSources, SummariesAnsweredInAnyOrderLandInTheirFields) {
    auto notifier = sources();
    auto save = notifier->save("# Plan\nShip it.", QString("s1"), "Plan");
    // None of the three has been answered yet, so the requests must be made side by side; a saver
    // that waited for each answer would stay at one.
    ASSERT_TRUE(processEventsUntil([&] { return client->requests.size() == 3; }));
    EXPECT_EQ(notifier->currentOperation(), QString("Generating summaries..."));
    // The requests come in a fixed order: 0 is the detailed summary, 1 the brief one and 2 the
    // headline. The field checks below rest on these numbers.
    EXPECT_TRUE(client->requests[0].prompt.startsWith("Analyze this document"));
    EXPECT_TRUE(client->requests[2].prompt.startsWith("Create a one-sentence headline"));
    EXPECT_TRUE(client->requests[2].prompt.endsWith("Ship it.\n\nProvide ONLY the headline, no meta-commentary."));
    // Answered backwards: if the texts were filed by arrival, "answer 2" would land in the
    // detailed field.
    for (int request : {2, 1, 0}) {
        // The blanks around the text are gone once it is stored, unlike in the panel, which keeps
        // its answers as returned.
        client->sendChunk(request, QStringLiteral("  answer %1 ").arg(request));
        client->finish(request);
    }
    EXPECT_EQ(waitForTask(std::move(save)), "s1");

    // On an empty list value(0) gives a default source, so a save that stored nothing fails the
    // checks below instead of reading past the end.
    const ContextSource source = stored().value(0);
    EXPECT_EQ(source.summaryDetailed, QString("answer 0"));
    EXPECT_EQ(source.summaryBrief, QString("answer 1"));
    EXPECT_EQ(source.summaryHeadline, QString("answer 2"));
    EXPECT_EQ(source.type, ContextSourceType::snippet);
    EXPECT_EQ(source.path, "Plan");
    EXPECT_EQ(storedStrictly("s1")->summaryHeadlineTokenCount, 3);
    // Once the save is over the operation is cleared, or the page would go on showing it.
    EXPECT_EQ(notifier->currentOperation(), std::nullopt);
}

// A local model may take minutes for the summaries: the document is on disk
// meanwhile, so that a crash then loses nothing the user built.
TEST_F(SavingSources, TheDocumentIsStoredBeforeItsSummariesAreAskedFor) {
    auto save = sources()->save("# Plan\nShip it.", QString("s1"), "Plan");
    ASSERT_TRUE(processEventsUntil([&] { return client->requests.size() == 3; }));

    // Read while all three requests are still open, so the entry can only come from a write made
    // before the summaries.
    const std::optional<ContextSource> early = storedStrictly("s1");
    ASSERT_TRUE(early.has_value());
    EXPECT_EQ(early->content, QString("# Plan\nShip it."));
    EXPECT_EQ(early->summaryDetailed, std::nullopt);

    for (int request : {0, 1, 2}) {
        client->sendChunk(request, QStringLiteral("answer %1").arg(request));
        client->finish(request);
    }
    // The summaries are added to the same entry under the same id.
    EXPECT_EQ(waitForTask(std::move(save)), "s1");
    EXPECT_EQ(storedStrictly("s1")->summaryBrief, QString("answer 1"));
}

TEST_F(SavingSources, ABlankTextIsSavedWithoutAskingTheModel) {
    // Without an id the saver makes one and returns it; the entry must be stored under that same
    // id.
    const QString id = waitForTask(sources()->save("", std::nullopt, "Empty"));
    EXPECT_TRUE(client->requests.isEmpty());
    EXPECT_FALSE(id.isEmpty());
    const ContextSource source = stored().value(0);
    EXPECT_EQ(source.id, id);
    // Even an empty text counts as one token.
    EXPECT_EQ(source.tokenCount, 1);
    EXPECT_EQ(source.summaryDetailed, std::nullopt);
}

TEST_F(SavingSources, AFailingModelOnlyCostsTheSummaries) {
    // Scripts are used in request order: the detailed summary fails, while the brief one and the
    // headline get "b" and "h".
    client->scriptFailure(std::make_exception_ptr(std::runtime_error("no connection")));
    client->scriptAnswer({"b"});
    client->scriptAnswer({"h"});
    MessageCapture capture;
    // The save itself must not throw; the failure shows only in the logged line.
    waitForTask(sources()->save("Some text", QString("s1"), "Notes"));
    EXPECT_TRUE(capture.lines().contains("⚠️  Failed to generate summaries: no connection"));
    const ContextSource source = stored().value(0);
    EXPECT_EQ(source.content, QString("Some text"));
    // The brief answer did arrive but is dropped too: the summaries are stored together or not at
    // all.
    EXPECT_EQ(source.summaryBrief, std::nullopt);
}

TEST_F(SavingSources, SavingTwiceUnderOneIdReplacesTheEntry) {
    // The first load is let finish, so what follows tests the saves alone. The empty texts keep
    // the model out of it.
    ASSERT_TRUE(listSettlesAt(0));
    auto notifier = sources();
    waitForTask(notifier->save("", QString("s1"), "First"));
    waitForTask(notifier->save("", QString("s2"), "Other"));
    waitForTask(notifier->save("", QString("s1"), "Second"));
    // Three saves under two ids give two entries.
    ASSERT_TRUE(listSettlesAt(2));
    EXPECT_EQ(list()->sources()[0].path, "Second");
    EXPECT_EQ(stored().size(), 2);
}

TEST_F(SavingSources, ASaveDuringTheFirstLoadStaysInTheList) {
    // Holding the list from here on means it is already loading when the save comes.
    auto shown = list();
    QCoreApplication::processEvents();  // the first load starts reading
    // A load begun before this write may come back without the new entry, and must not drop it
    // from the list.
    waitForTask(sources()->save("", QString("early"), "Early"));
    ASSERT_TRUE(listSettlesAt(1));
    EXPECT_EQ(shown->sources()[0].id, "early");
}

TEST_F(SavingSources, DeletingASourceTheListDoesNotHoldRemovesItFromTheStore) {
    ASSERT_TRUE(listSettlesAt(0));
    auto notifier = sources();
    waitForTask(notifier->save("", QString("listed"), "Listed"));
    ContextSource source;
    source.id = "elsewhere";
    source.path = "Elsewhere";
    // Written straight to the repository, past the saver, which therefore has no record of this
    // id.
    waitForTask(objects.contextSourceRepository()->save(source));

    waitForTask(notifier->remove("elsewhere"));
    EXPECT_EQ(stored().size(), 1);
    EXPECT_TRUE(listSettlesAt(1));
    // Removing an id that is not stored counts as done: it neither throws nor leaves an error
    // behind.
    EXPECT_NO_THROW(waitForTask(notifier->remove("never-stored")));
    EXPECT_EQ(notifier->error(), std::nullopt);
    waitForTask(notifier->remove("listed"));
    EXPECT_TRUE(listSettlesAt(0));
}

// The chat's model writes the summaries through the real client: one that the
// service cut at its length limit, or refused, or that ended without the
// service's closing signal (no reason), is no summary of the source.
class SavingSourcesThroughAService : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // The ending is copied into the handler as a std::string, so an empty one can be tested
        // with empty() below.
        server.route("/v1/chat/completions", [cutShort = std::string(GetParam())](const RecordedRequest& request) {
            // Only the detailed summary gets the ending under test. The other two end well, so a
            // missing summary can be put down to that one ending.
            const bool detailed = promptOf(request).startsWith("Analyze this document");
            const std::string finish = detailed ? cutShort : "stop";
            const std::string text = detailed ? "## Plan\n- ship" : "fine";
            // The text goes into a JSON string inside the event, where a raw line break is not
            // allowed; it is sent as a backslash and an n.
            QList<QByteArray> body{serviceStreams::gptText(QByteArray::fromStdString(text).replace("\n", "\\n"))};
            // With an empty ending the text is sent and the stream simply stops, without a closing
            // event.
            if (!finish.empty()) {
                body.append(serviceStreams::gptEnd(QByteArray::fromStdString(finish)));
            }
            return ScriptedResponse{200, {{"Content-Type", "text/event-stream"}}, body};
        });
    }

    // Hides the function of the same name above: here the prompt is the last message, since others
    // may stand before it.
    static QString promptOf(const RecordedRequest& request) {
        const Json messages = Json::parse(request.body.toStdString())["messages"];
        return QString::fromStdString(messages.back()["content"].get<std::string>());
    }

    TempStoreRoot root;
    AppObjects objects{{.store = storeOn(root)}};
    FakeHttpServer server;
};

TEST_P(SavingSourcesThroughAService, ACutOrBlockedSummaryIsNotStored) {
    MessageCapture capture;
    BuiltSourceSaver saver(objects.contextSourceRepository(), [this] {
        // The provider gets the server's address directly, so no environment variable is needed.
        return std::make_shared<SourceSummaryWriter>(
            ProviderRegistry::createProvider(ProviderConfig("k", server.baseUrl(), "m"), ModelService::gpt));
    });
    waitForTask(saver.save("# Plan\nShip it.", QString("s1"), "Plan"));
    // One request per summary: a bad ending is not asked for again.
    EXPECT_EQ(server.requests().size(), 3);
    const ContextSource source =
        waitForTask(objects.contextSourceRepository()->getAll(Decoding::lenient)).value(0);
    EXPECT_EQ(source.content, QString("# Plan\nShip it."));
    EXPECT_EQ(source.summaryDetailed, std::nullopt);
    // Only the start of the line is compared, as the reason after it differs between the endings.
    EXPECT_TRUE(capture.anyContains("⚠️  Failed to generate summaries: "));
}

INSTANTIATE_TEST_SUITE_P(Endings, SavingSourcesThroughAService, ::testing::Values("length", "content_filter", ""));

}  // namespace
