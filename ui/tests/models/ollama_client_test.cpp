// The Ollama client against a fake local server.

#include <gtest/gtest.h>

#include "qt_gtest_printers.hpp"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <tuple>

#include "core/errors/error_text.hpp"
#include "core/errors/provider_exception.hpp"
#include "event_wait.hpp"
#include "fake_http_server.hpp"
#include "fake_ollama_server.hpp"
#include "fake_ollama_models.hpp"
#include "features/models/data/ollama_provider.hpp"
#include "stream_recorder.hpp"

namespace {

using Json = nlohmann::ordered_json;

// Sets the role and the text only; the other fields keep the defaults of Message.
Message message(MessageRole role, QString content) {
    Message m;
    m.content = std::move(content);
    m.role = role;
    return m;
}

// Takes the raw inside of the JSON array, so a test can pass no entry at all or one of the wrong
// type, such as a number for a name.
ScriptedResponse tags(const QByteArray& models) {
    return ScriptedResponse{200, {}, {R"({"models":[)" + models + "]}"}};
}

// The pieces need not end where lines end: a test may cut a line, or even a character, between two
// of them.
ScriptedResponse lines(const QList<QByteArray>& pieces, int status = 200) {
    return ScriptedResponse{status, {{"Content-Type", "application/x-ndjson"}}, pieces};
}

// Holds the fake server and the client under test. A test sets its routes first, then calls
// answer(), which runs one whole exchange, or builds the provider and stream itself when it has to
// act while the answer is still coming in.
class OllamaClient : public ::testing::Test {
protected:
    // Streams one answer and returns the recording.
    std::unique_ptr<StreamRecorder> answer(const QString& model = QStringLiteral("llama3.2"),
                                           const QString& baseUrl = {}) {
        // These settings come back in the request body: maxTokens as num_predict and contextWindow
        // as num_ctx.
        provider = std::make_unique<OllamaProvider>(ProviderConfig(
            "not-required", baseUrl.isEmpty() ? server.baseUrl() : baseUrl, model,
            {.enableMCP = true, .maxTokens = 4096, .temperature = 0.7, .contextWindow = 8192}));
        stream = provider->generateResponse({message(MessageRole::user, "hi")}, "the prompt");
        auto recorder = std::make_unique<StreamRecorder>(*stream);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one. After a timeout the test goes on with whatever was recorded.
        EXPECT_TRUE(recorder->waitForEnd());
        return recorder;
    }

    // Leaves out the model check, so a test can tell whether an answer was asked for at all.
    QList<RecordedRequest> generateRequests() const {
        QList<RecordedRequest> found;
        for (const RecordedRequest& request : server.requests()) {
            if (request.target == "/api/generate") {
                found.append(request);
            }
        }
        return found;
    }

    // Reads the first generate request. If there was none, value(0) gives a default request with
    // an empty body, and the parse throws, which fails the test.
    std::string sentModel() const {
        return Json::parse(generateRequests().value(0).body.toStdString())["model"].get<std::string>();
    }

    // Members are destroyed in reverse order: the stream goes first, then the provider, and the
    // server last, so it outlives both of its users.
    FakeHttpServer server;
    std::unique_ptr<OllamaProvider> provider;
    std::unique_ptr<ResponseStream> stream;
};

TEST_F(OllamaClient, ChecksTheModelThenPostsTheFlattenedPrompt) {
    server.route("/api/tags", tags(R"({"name":"llama3.2:latest"})"));
    // Two pieces of text and a closing line with an empty one: the empty text must not become a
    // third chunk.
    server.route("/api/generate", lines({"{\"response\":\"Hel\",\"done\":false}\n", "{\"response\":\"lo\",\"done\":false}\n",
                                         "{\"response\":\"\",\"done\":true}\n"}));
    const auto recorder = answer();
    EXPECT_EQ(recorder->chunks, (QStringList{"Hel", "lo"}));
    EXPECT_EQ(recorder->finishedCount, 1);
    // Exactly two requests, looked at by position: the model check has to come before the prompt
    // is posted.
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(server.requests()[0].target, "/api/tags");
    const RecordedRequest generate = server.requests()[1];
    EXPECT_EQ(generate.method, "POST");
    EXPECT_EQ(generate.header("content-type"), "application/json");
    const Json body = Json::parse(generate.body.toStdString());
    // Json is the ordered variant, which keeps the keys as they were sent; the plain nlohmann type
    // would sort them and hide a change of order.
    std::vector<std::string> keys;
    for (const auto& item : body.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"model", "prompt", "stream", "options"}));
    EXPECT_EQ(body["model"], "llama3.2");
    // The system prompt, a blank line, the history and then the new prompt as the last user line,
    // all in one text.
    EXPECT_EQ(body["prompt"],
              (provider->getSystemPrompt(false, std::nullopt) + "\n\nUser: hi\nUser: the prompt").toStdString());
    EXPECT_EQ(body["stream"], true);
    // The window the context budget assumes, so the server keeps the whole prompt.
    EXPECT_TRUE(generate.body.endsWith(R"(,"options":{"temperature":0.7,"num_predict":4096,"num_ctx":8192}})"))
        << generate.body.toStdString();
}

// One row of the model check: the name in the settings, what the server has, and the name that
// must be sent in the generate request.
struct ModelCheckCase {
    const char* name;
    QString configured;
    QStringList installed;                      // what the server knows
    std::optional<ScriptedResponse> tagsAnswer;  // in place of the list of the installed models
    std::string sent;
};

class OllamaModelCheck : public OllamaClient, public ::testing::WithParamInterface<ModelCheckCase> {};

TEST_P(OllamaModelCheck, SendsANameTheServerKnows) {
    serveInstalledModels(server, GetParam().installed, lines({"{\"response\":\"ok\",\"done\":true}\n"}));
    if (GetParam().tagsAnswer) {
        // Has to come after serveInstalledModels, so that this answer replaces the list set up
        // there for the same path.
        server.route("/api/tags", *GetParam().tagsAnswer);
    }
    const auto recorder = answer(GetParam().configured);
    EXPECT_EQ(recorder->failedCount, 0) << recorder->errorText().toStdString();
    // The name is read from the request the server received, so the check covers what was really
    // sent and not what the client meant to send.
    EXPECT_EQ(sentModel(), GetParam().sent);
}

// The first five rows fix the choice of a name. An exact match is sent as it is, and an untagged
// name counts as installed when its "latest" tag is. With only llama3.2:1b and llama3.2:3b
// installed, llama3.2 becomes llama3.2:1b. With no tag of that model installed, the first model
// listed is sent with its tag, here mistral:7b.
INSTANTIATE_TEST_SUITE_P(
    Table, OllamaModelCheck,
    ::testing::Values(
        ModelCheckCase{"exactName", "qwen2.5:7b", {"llama3.2:latest", "qwen2.5:7b"}, std::nullopt, "qwen2.5:7b"},
        ModelCheckCase{"untaggedMeansLatest", "llama3.2", {"llama3.2:1b", "llama3.2:latest"}, std::nullopt,
                       "llama3.2"},
        ModelCheckCase{"untaggedWithOnlyOtherTags", "llama3.2", {"llama3.2:1b", "llama3.2:3b"}, std::nullopt,
                       "llama3.2:1b"},
        ModelCheckCase{"fallbackKeepsItsTag", "llama3.2", {"mistral:7b", "phi3:mini"}, std::nullopt, "mistral:7b"},
        ModelCheckCase{"prefixIsNoMatch", "llama3", {"llama3.2:latest"}, std::nullopt, "llama3.2:latest"},
        // A model check that fails sends the configured name.
        ModelCheckCase{"tagsStatus500", "llama3.2", {"llama3.2:latest"}, ScriptedResponse{500, {}, {"oops"}},
                       "llama3.2"},
        ModelCheckCase{"tagsNotJson", "llama3.2", {"llama3.2:latest"}, ScriptedResponse{200, {}, {"<html>"}},
                       "llama3.2"},
        ModelCheckCase{"nameNotText", "llama3.2", {"llama3.2:latest"}, tags(R"({"name":5})"), "llama3.2"},
        ModelCheckCase{"noModelsList", "llama3.2", {"llama3.2:latest"},
                       ScriptedResponse{200, {}, {R"({"error":"busy"})"}}, "llama3.2"},
        ModelCheckCase{"modelsNotAList", "llama3.2", {"llama3.2:latest"},
                       ScriptedResponse{200, {}, {R"({"models":"llama3.2"})"}}, "llama3.2"}),
    [](const auto& info) { return std::string(info.param.name); });

// A valid list without models is an error the user can mend, unlike a list that cannot be read,
// after which the configured name is tried anyway.
TEST_F(OllamaClient, NoInstalledModelFailsBeforeGenerating) {
    server.route("/api/tags", tags(""));
    const auto recorder = answer();
    ASSERT_EQ(recorder->failedCount, 1);
    EXPECT_EQ(recorder->errorText(), "Please run: ollama pull llama3.2");
    try {
        // An exception_ptr can be looked into only by throwing it again. Another type than
        // ProviderException would leave this test uncaught and fail it.
        std::rethrow_exception(recorder->error);
    } catch (const ProviderException& error) {
        EXPECT_EQ(error.message(), "No Ollama models installed");
        EXPECT_FALSE(error.isRetryable());
    }
    EXPECT_TRUE(generateRequests().isEmpty());
}

TEST_F(OllamaClient, ReadsSplitLinesAndStopsAtDone) {
    server.route("/api/tags", tags(R"({"name":"llama3.2"})"));
    // Mixes the line ends \r\n, a lone \r and \n, with a blank line between. Of the lines before
    // the closing one, the second has an empty text and the third none, and neither may give a
    // chunk.
    const QByteArray body = "{\"response\":\"caf\xC3\xA9\",\"done\":false}\r\n\r\n"
                            "{\"response\":\"\",\"done\":false}\r"
                            "{\"done\":false}\n"
                            "{\"response\":\"last\",\"done\":true}\n"
                            "{\"response\":\"never\",\"done\":false}\n";
    // The second byte of the é. The first piece ends between its two bytes, so decoding piece by
    // piece would break the letter. The next 20 bytes are that byte, the 15 that close the object
    // and the four of the two line ends, so the third piece starts with a new line of JSON.
    const qsizetype inE = body.indexOf("\xA9");
    server.route("/api/generate", lines({body.left(inE), body.mid(inE, 20), body.mid(inE + 20)}));
    const auto recorder = answer();
    // The line with "done" set to true ends the answer, and its own text "last" is not passed on.
    // What follows it in the same piece is not read as an answer either.
    EXPECT_EQ(recorder->chunks, QStringList{QString::fromUtf8("caf\xC3\xA9")});
    EXPECT_EQ(recorder->finishedCount, 1);
    EXPECT_EQ(recorder->failedCount, 0);
}

// One way an answer can fail: what the server sends to the generate request, and the text the user
// must see.
struct FailureCase {
    const char* name;
    ScriptedResponse generate;
    QString details;
    // For a connection closed inside the chunked body, which the network
    // layer does not always report: the missing closing line tells then.
    QString orDetails = {};
};

class OllamaFailures : public OllamaClient, public ::testing::WithParamInterface<FailureCase> {};

// A failure arrives once, as a ProviderException naming Ollama, and takes the place of the normal
// end: failed and finished do not both come.
TEST_P(OllamaFailures, ReachTheConsumerAsProviderExceptions) {
    server.route("/api/tags", tags(R"({"name":"llama3.2"})"));
    server.route("/api/generate", GetParam().generate);
    const auto recorder = answer();
    ASSERT_EQ(recorder->failedCount, 1);
    EXPECT_EQ(recorder->finishedCount, 0);
    // Where a row allows two texts, either will do. When neither matches, the message compares
    // with the first.
    if (GetParam().orDetails.isEmpty() || recorder->errorText() != GetParam().orDetails) {
        EXPECT_EQ(recorder->errorText(), GetParam().details);
    }
    try {
        std::rethrow_exception(recorder->error);
    } catch (const ProviderException& error) {
        EXPECT_EQ(error.provider(), "Ollama");
    } catch (...) {
        // Without this branch a foreign exception would end the test with the library's general
        // message about an uncaught one.
        ADD_FAILURE() << "not a ProviderException";
    }
}

// The rows cover refusals by status, where the body may shape the text, and failures inside an
// answer that began with status 200. In "lineNotJson" and "errorLineMidStream" a chunk has already
// been given out when the bad line comes. In "malformedUtf8" the byte C3 opens a two-byte
// character, but "(" cannot be its second byte.
INSTANTIATE_TEST_SUITE_P(
    Table, OllamaFailures,
    ::testing::Values(
        FailureCase{"modelNotFound", lines({R"({"error":"model 'llama3.2' not found"})"}, 404),
                    "You need to download this model first.\n\nIn a terminal, run:\n  ollama pull llama3.2\n\n"
                    "Or try a different model like \"llama3.2\" or \"qwen2.5-coder:7b\"."},
        FailureCase{"serverError", lines({R"({"error":"boom"})"}, 500),
                    "Ollama is experiencing server issues. Please try again in a few moments."},
        FailureCase{"notJsonBody", lines({"gateway down"}, 503), "HTTP 503: gateway down"},
        FailureCase{"lineNotJson", lines({"{\"response\":\"a\",\"done\":false}\n", "not json\n"}),
                    "Unexpected error: FormatException: a stream line is not a JSON object"},
        FailureCase{"errorLineMidStream",
                    lines({"{\"response\":\"a\",\"done\":false}\n", "{\"error\":\"out of memory\"}\n"}),
                    "out of memory"},
        FailureCase{"malformedUtf8", lines({"{\"response\":\"\xC3(\",\"done\":false}\n"}),
                    "Unexpected error: Malformed UTF-8 in the response body"},
        FailureCase{"connectionLost", ScriptedResponse{200, {}, {"{\"response\":\"a\",\"done\":false}\n"}, true, true},
                    "Connection lost to Ollama. Please check if Ollama is still running.",
                    "The answer ended before the service finished it. Send your message again for a whole answer."}),
    [](const auto& info) { return std::string(info.param.name); });

// Megabytes of error answer (a page of a proxy, a long "error" text) become
// an error of a few lines: what the chat shows and stores.
TEST_F(OllamaClient, AHugeErrorAnswerGivesAShortError) {
    server.route("/api/tags", tags(R"({"name":"llama3.2"})"));
    const QByteArray page = "<html>" + QByteArray(2 * 1024 * 1024, 'p') + "</html>";
    // Valid JSON with status 404, but its text does not say that a model was not found. It
    // therefore gets the general "HTTP 404" form with an excerpt of the body, and not the advice
    // to pull the model.
    const QByteArray json = R"({"error":")" + QByteArray(2 * 1024 * 1024, 'e') + R"("})";
    for (const auto& [status, body, start] : {std::tuple{503, page, QString("HTTP 503: <html>ppp")},
                                              std::tuple{404, json, QString(R"(HTTP 404: {"error":"eee)")}}) {
        // Set again on each pass, so that the second answer replaces the first. The cut after 1000
        // bytes makes the body arrive in more than one piece.
        server.route("/api/generate", lines({body.left(1000), body.mid(1000)}, status));
        const auto recorder = answer();
        ASSERT_EQ(recorder->failedCount, 1);
        const QString details = recorder->errorText();
        EXPECT_TRUE(details.startsWith(start)) << details.left(40).toStdString();
        // The 100 characters leave room for what surrounds the excerpt: the status in front and
        // the note on the bytes left out behind it.
        EXPECT_LE(details.size(), maxErrorExcerptChars + 100);
        EXPECT_TRUE(details.endsWith(" bytes not shown)")) << details.right(60).toStdString();
    }
}

TEST_F(OllamaClient, NoServerNamesTheConfiguredAddress) {
    // An address that refuses connections, so the model check fails before any HTTP answer and the
    // fixture's own server is not asked.
    const QString refusing = FakeHttpServer::refusingBaseUrl();
    const auto recorder = answer(QStringLiteral("llama3.2"), refusing);
    // Only the start and the end of the text are fixed; the advice between them may change without
    // failing this test.
    ASSERT_EQ(recorder->failedCount, 1);
    EXPECT_TRUE(recorder->errorText().startsWith("Cannot connect to Ollama at " + refusing + ".\n\n"))
        << recorder->errorText().toStdString();
    EXPECT_TRUE(recorder->errorText().endsWith(
        "\n\nIf you already have it, start it: run \"ollama serve\" in a terminal, or \"sudo systemctl start "
        "ollama\" when it is installed as a system service."))
        << recorder->errorText().toStdString();
}

TEST_F(OllamaClient, CancelGenerationEndsAServerThatNeverAnswersOnce) {
    server.route("/api/tags", tags(R"({"name":"llama3.2"})"));
    server.route("/api/generate", ScriptedResponse{200, {}, {}, false});
    provider = std::make_unique<OllamaProvider>(ProviderConfig("not-required", server.baseUrl(), "llama3.2"));
    stream = provider->generateResponse({}, "p");
    StreamRecorder recorder(*stream);
    // Waits until the generate request has reached the server. A cancel before that would hit the
    // model check, and this test would say nothing about a silent answer.
    ASSERT_TRUE(processEventsUntil([this] { return !generateRequests().isEmpty(); }));
    provider->cancelGeneration(*stream);
    EXPECT_EQ(recorder.finishedCount, 0) << "the end comes after the canceller has returned";
    // Cancelling must also close the connection: with the stream alone ended, the server would go
    // on holding a request nobody reads.
    ASSERT_TRUE(processEventsUntil([&] { return server.openConnections() == 0 && recorder.finishedCount == 1; }));
    // One more turn of the loop, in which a second end would show up if one were queued.
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.finishedCount, 1);
    // A cancelled answer ends as finished, not as failed.
    EXPECT_EQ(recorder.failedCount, 0);
}

// A thousand lines of answer in one piece of the body.
QByteArray burstOfLines(int count) {
    QByteArray body;
    for (int i = 0; i < count; ++i) {
        // Each text carries its number and a space, "w0 ", "w1 " and so on, so a lost, doubled or
        // displaced line shows in the chunks.
        body += "{\"response\":\"w" + QByteArray::number(i) + " \",\"done\":false}\n";
    }
    return body + "{\"response\":\"\",\"done\":true}\n";
}

// The chunks that burstOfLines(count) must give: one for each numbered line and none for the
// closing line.
QStringList burstChunks(int count) {
    QStringList chunks;
    for (int i = 0; i < count; ++i) {
        chunks.append(QStringLiteral("w%1 ").arg(i));
    }
    return chunks;
}

// Counts the turns of the event loop: a call that queues itself again.
class TurnCounter {
public:
    // state_ has its initializer at the member, so it exists by the time this body passes it on.
    TurnCounter() { tick(state_); }
    // One call is still queued at this point. It holds its own share of the state, so it can run
    // after the counter is gone; it then finds running false and does not queue another.
    ~TurnCounter() { state_->running = false; }
    int turns() const { return state_->turns; }

private:
    struct State {
        int turns = 0;
        bool running = true;
    };
    // Static and given the shared state, so that the queued call does not keep a pointer to the
    // counter itself.
    static void tick(std::shared_ptr<State> state) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [state] {
                // Counts first and queues the next call afterwards. The call must be queued: a
                // direct one would run at once, call itself without end and never let the loop
                // turn.
                ++state->turns;
                if (state->running) {
                    tick(state);
                }
            },
            Qt::QueuedConnection);
    }
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// A clock that moves on a millisecond each time it is read: a read slice
// then ends after a handful of lines, however fast the machine is.
ResponseStream::Clock steppingClock() {
    // The time lives behind a shared pointer, so copies of the clock move on the same time and
    // none starts again from the beginning.
    auto now = std::make_shared<std::chrono::steady_clock::time_point>();
    return [now] { return *now += std::chrono::milliseconds(1); };
}

TEST_F(OllamaClient, ABurstOfLinesArrivesInOrderAPartPerTurnOfTheLoop) {
    server.route("/api/tags", tags(R"({"name":"llama3.2"})"));
    server.route("/api/generate", lines({burstOfLines(1000)}));
    provider = std::make_unique<OllamaProvider>(ProviderConfig("not-required", server.baseUrl(), "llama3.2"));
    stream = provider->generateResponse({}, "p");
    // Set before the loop has run, so the whole burst is read with the stepping clock.
    stream->setClock(steppingClock());
    TurnCounter loop;
    int longestRun = 0;  // chunks handled without the loop turning in between
    int run = 0;
    int turnOfLastChunk = -1;
    QObject::connect(stream.get(), &ResponseStream::chunkReceived, [&] {
        // A chunk in the same turn as the one before lengthens the run; a new turn starts it again
        // at 1. Chunks in turns 3, 3, 3 and 4 give runs of 1, 2, 3 and 1, so the longest is 3. The
        // first chunk cannot match, as the turn starts at -1 and turns() at 0.
        run = loop.turns() == turnOfLastChunk ? run + 1 : 1;
        turnOfLastChunk = loop.turns();
        longestRun = std::max(longestRun, run);
    });
    StreamRecorder recorder(*stream);
    ASSERT_TRUE(recorder.waitForEnd());
    EXPECT_EQ(recorder.chunks, burstChunks(1000));
    EXPECT_EQ(recorder.finishedCount, 1);
    // A read and the continuation of the one before may share a turn.
    const auto linesPerSlice = static_cast<int>(ResponseStream::readSlice / std::chrono::milliseconds(1));
    // At one millisecond for each reading of the clock, the slice in milliseconds is also the
    // number of readings it lasts. A reader that took the whole burst in one turn would give a run
    // of about 1000.
    EXPECT_LE(longestRun, 2 * linesPerSlice);
}

TEST(OllamaFlood, AServerFasterThanTheChatPilesUpNoBacklog) {
    // A line with a six-digit number takes 37 bytes, so the whole answer is about 26 MB, enough to
    // show whether unread bytes pile up.
    constexpr int count = 700000;
    // On a thread of its own, writing the whole answer as fast as the socket takes it.
    quillfen::testing::FakeOllamaServer server;
    server.on("GET", "/api/tags", quillfen::testing::FakeReply::body(200, R"({"models":[{"name":"llama3.2"}]})"));
    server.on("POST", "/api/generate", quillfen::testing::FakeReply::stream({burstOfLines(count).toStdString()}));
    OllamaProvider provider(ProviderConfig("not-required", QString::fromStdString(server.base_url()), "llama3.2"));
    const std::unique_ptr<ResponseStream> stream = provider.generateResponse({}, "p");
    TurnCounter loop;
    int chunks = 0;
    int outOfOrder = 0;
    qint64 mostHeld = 0;
    bool ended = false;
    QObject::connect(stream.get(), &ResponseStream::chunkReceived, [&](const QString& text) {
        // The number of chunks so far is also the number the next one must carry. After one lost
        // line all later chunks would count as out of order.
        outOfOrder += text != QStringLiteral("w%1 ").arg(chunks) ? 1 : 0;
        ++chunks;
        // Sampled at each chunk, while the server is still writing, because at the end nothing
        // would be left to measure.
        mostHeld = std::max(mostHeld, stream->heldBytes());
    });
    QObject::connect(stream.get(), &ResponseStream::finished, [&] { ended = true; });
    // A failure ends the wait as well; the count of chunks below then tells that the answer was
    // cut short.
    QObject::connect(stream.get(), &ResponseStream::failed, [&] { ended = true; });
    // Called once the slots are connected, so that no chunk or end can pass before they are in
    // place.
    stream->listen();
    ASSERT_TRUE(processEventsUntil([&] { return ended; }, 300000));
    EXPECT_EQ(chunks, count);
    EXPECT_EQ(outOfOrder, 0);
    // At most a full reply buffer plus the block just taken out of it; an answer held whole would
    // go with the length of the text instead.
    EXPECT_LE(mostHeld, ResponseStream::replyBufferBytes + ResponseStream::readBlockBytes)
        << "the bytes waiting to be read stay bounded";
    EXPECT_GT(loop.turns(), 10) << "the loop turned while the answer was read";
}

// One answer line of 15 MB, just under the line limit, written as fast as
// the socket takes it: the whole of it arrives as one chunk.
TEST(OllamaLongLine, AnAnswerLineOfFifteenMegabytesArrivesWhole) {
    // The test stays below the line limit on purpose: what it checks is that a long line is
    // neither cut nor split, not how a line that is too long is refused.
    constexpr std::size_t letters = 15000000;
    quillfen::testing::FakeOllamaServer server;
    server.on("GET", "/api/tags", quillfen::testing::FakeReply::body(200, R"({"models":[{"name":"llama3.2"}]})"));
    // The long text and the end come on separate lines, because the text of a line that has "done"
    // set to true is not passed on.
    server.on("POST", "/api/generate",
              quillfen::testing::FakeReply::stream({"{\"response\":\"" + std::string(letters, 'x') + "\",\"done\":false}\n",
                                                    "{\"response\":\"\",\"done\":true}\n"}));
    OllamaProvider provider(ProviderConfig("not-required", QString::fromStdString(server.base_url()), "llama3.2"));
    const std::unique_ptr<ResponseStream> stream = provider.generateResponse({}, "p");
    StreamRecorder recorder(*stream);
    ASSERT_TRUE(recorder.waitForEnd());
    EXPECT_EQ(recorder.failedCount, 0);
    EXPECT_EQ(recorder.finishedCount, 1);
    ASSERT_EQ(recorder.chunks.size(), 1);
    // The letters are ASCII, so one byte of the answer is one character of the chunk and the two
    // lengths can be compared.
    EXPECT_EQ(recorder.chunks.front().size(), qsizetype(letters));
}

TEST_F(OllamaClient, CancelInTheMiddleOfABurstStopsItAtOnce) {
    server.route("/api/tags", tags(R"({"name":"llama3.2"})"));
    server.route("/api/generate", lines({burstOfLines(1000)}));
    provider = std::make_unique<OllamaProvider>(ProviderConfig("not-required", server.baseUrl(), "llama3.2"));
    stream = provider->generateResponse({}, "p");
    // A slice of a few lines: the burst outlasts many of them on any machine.
    stream->setClock(steppingClock());
    StreamRecorder recorder(*stream);
    // Stays -1 until the cancel has run, which the check after the wait uses to tell that it did.
    qsizetype atCancel = -1;
    // The stop button: pressed from the event loop while the burst is read.
    QObject::connect(stream.get(), &ResponseStream::chunkReceived, [&] {
        // True for one chunk only, so the cancel is queued once.
        if (recorder.chunks.size() == 1) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [&] {
                    // Taken just before the cancel in the same call, so no chunk can slip in
                    // between the count and the stop.
                    atCancel = recorder.chunks.size();
                    provider->cancelGeneration(*stream);
                },
                Qt::QueuedConnection);
        }
    });
    ASSERT_TRUE(recorder.waitForEnd());
    // Gives a late chunk or a second end one more turn in which to appear before the checks.
    QCoreApplication::processEvents();
    ASSERT_GT(atCancel, 0);
    // Fewer than all the chunks shows that the cancel fell within the burst; after the last line
    // there would be nothing left to stop.
    EXPECT_LT(atCancel, 1000);
    EXPECT_EQ(recorder.chunks, burstChunks(1000).mid(0, atCancel)) << "nothing after the cancel, nothing out of order";
    EXPECT_EQ(recorder.finishedCount, 1);
    EXPECT_EQ(recorder.failedCount, 0);
}

// Each message becomes a line with its role in front, and the new prompt comes last as a user
// line. The second case shows where spaces are dropped: "  q  " keeps its two leading ones, which
// follow the space after "User:" and make three, but loses the trailing ones at the end of the
// whole text.
TEST(OllamaPrompt, FlattensHistoryIntoLines) {
    const QList<Message> history{message(MessageRole::user, "first"), message(MessageRole::assistant, "second")};
    EXPECT_EQ(OllamaProvider::formatPrompt("third", history, ""), "User: first\nAssistant: second\nUser: third");
    EXPECT_EQ(OllamaProvider::formatPrompt("  q  ", {message(MessageRole::system, "s")}, "SYS"),
              "SYS\n\nSystem: s\nUser:   q");
}

}  // namespace
