// The three hosted clients against a fake service: what arrives as chunks,
// how a stream ends, and how it fails.

#include <gtest/gtest.h>

#include "qt_gtest_printers.hpp"

#include <QCoreApplication>

#include "core/errors/error_text.hpp"
#include "event_wait.hpp"
#include "fake_http_server.hpp"
#include "features/models/data/provider_registry.hpp"
#include "service_streams.hpp"
#include "stream_recorder.hpp"

namespace {

// Everything in which the three services differ, so that each parameterised test below can be
// written once. The instances are filled by position, so a new field has to be added at the same
// place in all three.
struct Service {
    const char* name;
    ModelService type;
    QByteArray path;
    // Comes before the status in error texts. Its first word is also the service's name as the
    // user sees it.
    QString errorPrefix;
    // Whether "[DONE]" ends the stream. Where it is false, that line is passed over like other
    // data that is not JSON.
    bool endsOnDone;
    // The bare JSON without "data: " or line ends, for tests that frame it in unusual ways
    // themselves.
    QByteArray (*textEvent)(const QByteArray& text);
    // A text event as the service frames it.
    QByteArray (*textFrame)(const QByteArray& text);
    // An error sent as an event inside a 200 answer; it is shown to the user word for word.
    QByteArray errorPayload;
    // How the service ends an answer it finished, in its own format.
    QByteArray closing;
    // How it says it stopped at the length limit, or refused the answer, and
    // the text the chat then shows.
    QByteArray cutPayload;
    QByteArray blockedPayload;
    QString blockedText;
};

// The text is put in without escaping, here and in the two functions below, so it must hold no
// quotation mark or backslash.
QByteArray claudeText(const QByteArray& text) {
    return R"({"type":"content_block_delta","index":0,"delta":{"type":"text_delta","text":")" + text + "\"}}";
}
QByteArray gptText(const QByteArray& text) { return R"({"choices":[{"index":0,"delta":{"content":")" + text + "\"}}]}"; }
QByteArray geminiText(const QByteArray& text) {
    return R"({"candidates":[{"content":{"parts":[{"text":")" + text + R"("}],"role":"model"}}]})";
}

// Claude's cut and blocked events are of the same type and differ in stop_reason: "max_tokens"
// keeps the answer, "refusal" fails it.
const Service kClaude{"claude",      ModelService::claude, "/v1/messages",
                      "Claude API error: ", true, &claudeText, &serviceStreams::claudeText,
                      R"({"type":"error","error":{"type":"overloaded_error","message":"Overloaded"}})",
                      serviceStreams::claudeEnd("end_turn"),
                      R"({"type":"message_delta","delta":{"stop_reason":"max_tokens","stop_sequence":null},"usage":{"output_tokens":4096}})",
                      R"({"type":"message_delta","delta":{"stop_reason":"refusal","stop_sequence":null},"usage":{"output_tokens":3}})",
                      "Exception: Claude blocked the answer (reason: refusal). Rephrase your message and send it again."};
// Both events have an empty delta, so finish_reason is all they tell: "length" for a cut answer,
// "content_filter" for a blocked one. The error texts call this service OpenAI.
const Service kGpt{"gpt",      ModelService::gpt, "/v1/chat/completions",
                   "OpenAI API error: ", true, &gptText, &serviceStreams::gptText,
                   R"({"error":{"message":"The server had an error","type":"server_error"}})",
                   serviceStreams::gptEnd("stop"),
                   R"({"choices":[{"index":0,"delta":{},"finish_reason":"length"}]})",
                   R"({"choices":[{"index":0,"delta":{},"finish_reason":"content_filter"}]})",
                   "Exception: OpenAI blocked the answer (reason: content_filter). Rephrase your message and send it "
                   "again."};
// Unlike the other two, Gemini's cut event carries text, " end", next to its finishReason. The
// test for cut answers has to allow for that.
const Service kGemini{"gemini",      ModelService::gemini, "/v1beta/models/test-model:streamGenerateContent",
                      "Gemini API error: ", false, &geminiText, &serviceStreams::geminiText,
                      R"({"error":{"code":500,"message":"Internal error","status":"INTERNAL"}})",
                      serviceStreams::geminiEnd("STOP"),
                      R"({"candidates":[{"content":{"parts":[{"text":" end"}],"role":"model"},"finishReason":"MAX_TOKENS"}]})",
                      R"({"candidates":[{"finishReason":"SAFETY","safetyRatings":[{"category":"HARM_CATEGORY_HARASSMENT","probability":"HIGH","blocked":true}]}]})",
                      "Exception: Gemini blocked the answer (reason: SAFETY). Rephrase your message and send it again."};

// Runs each test once per service. The helpers leave the client and the stream in members, so a
// test can go on to cancel the answer or ask how it ended after the helper has returned.
class HostedStreaming : public ::testing::TestWithParam<Service> {
protected:
    // The model name has to stay "test-model", since the path in kGemini contains it.
    std::shared_ptr<ModelProvider> client(const QString& baseUrl) {
        return ProviderRegistry::createProvider(
            ProviderConfig("secret-key-123", baseUrl, "test-model", {.maxTokens = 4096, .temperature = 0.7}),
            GetParam().type);
    }

    // Streams one answer from a server answering with the given body pieces.
    std::unique_ptr<StreamRecorder> stream(const QList<QByteArray>& pieces, int status = 200) {
        // Each call replaces the route, the client and the stream, so a test can call this in a
        // loop over several statuses.
        server.route(GetParam().path, ScriptedResponse{status, {{"Content-Type", "text/event-stream"}}, pieces});
        provider = client(server.baseUrl());
        answer = provider->generateResponse({}, "prompt");
        // The recorder starts the request, so the route has to be in place by now.
        auto recorder = std::make_unique<StreamRecorder>(*answer);
        // True for a failure as well as for a finish; the calling test checks which it was.
        EXPECT_TRUE(recorder->waitForEnd());
        return recorder;
    }

    // Starts an answer from a server that takes the request and never answers.
    std::unique_ptr<StreamRecorder> unansweredStream() {
        server.route(GetParam().path, ScriptedResponse{200, {}, {}, false});
        provider = client(server.baseUrl());
        answer = provider->generateResponse({}, "prompt");
        auto recorder = std::make_unique<StreamRecorder>(*answer);
        // Returns with the request at the server and the answer still open, so that what the test
        // cancels next is really active.
        EXPECT_TRUE(processEventsUntil([this] { return server.requests().size() == 1; }));
        return recorder;
    }

    // One complete text event, framed as the service under test sends it.
    QByteArray event(const QByteArray& text) const { return GetParam().textFrame(text); }

    // Declared first and so destroyed last: the stream goes, then the client, then the server they
    // talk to.
    FakeHttpServer server;
    std::shared_ptr<ModelProvider> provider;
    std::unique_ptr<ResponseStream> answer;
};

TEST_P(HostedStreaming, SplitWritesCrlfAndSplitCharactersGiveWholeChunks) {
    // "é" and "😀" are cut between two writes, and so is a CR LF pair.
    const QByteArray body = "event: message\r\n" + event("H\xC3\xA9").replace("\n", "\r\n") +
                            event("llo \xF0\x9F\x98\x80").replace("\n", "\r\n");
    // "é" is the bytes C3 A9, and + 1 cuts between them. Below, + 2 cuts the emoji's four bytes in
    // half, and + 1 cuts between CR and LF. The search for the CR LF starts behind the "é", so the
    // three cuts lie in rising order and no piece has a negative length.
    const qsizetype inE = body.indexOf("\xC3\xA9") + 1;
    const qsizetype inEmoji = body.indexOf("\xF0\x9F") + 2;
    const qsizetype inCrlf = body.indexOf("\r\n", inE) + 1;
    const QList<QByteArray> pieces{body.left(inE), body.mid(inE, inCrlf - inE), body.mid(inCrlf, inEmoji - inCrlf),
                                   body.mid(inEmoji), GetParam().closing};
    const auto recorder = stream(pieces);
    // Chunks follow the events and not the writes: four pieces of body give two chunks, with no
    // broken character in either.
    EXPECT_EQ(recorder->chunks, (QStringList{QString::fromUtf8("H\xC3\xA9"), QString::fromUtf8("llo \xF0\x9F\x98\x80")}));
    EXPECT_EQ(recorder->finishedCount, 1);
    EXPECT_EQ(recorder->failedCount, 0);
}

TEST_P(HostedStreaming, SkipsWhatCarriesNoText) {
    // A line counts when it starts with exactly "data: ", so the event with a space in front and
    // the one with no space after the colon are both dropped. Values of the wrong type, such as a
    // content of 5 or parts given as "x", are skipped and do not fail the stream. "kept" comes
    // near the end to show that reading went on past all of it.
    const auto recorder = stream({
        ": keep-alive comment\n\n",
        "event: ping\ndata: {\"type\":\"ping\"}\n\n",
        "data: not json\n\n",
        "data: [1,2]\n\n",
        " " + sseEvent(GetParam().textEvent("leading space")),
        "data:" + GetParam().textEvent("no space after the colon") + "\n\n",
        event(""),
        "data: {\"choices\":[],\"candidates\":[],\"type\":\"message_start\"}\n\n",
        "data: {\"choices\":[{\"delta\":{}}],\"candidates\":[{\"finishReason\":\"STOP\"}],\"delta\":{}}\n\n",
        "data: {\"choices\":[{\"delta\":{\"content\":5}}],\"candidates\":[{\"content\":{\"parts\":\"x\"}}]}\n\n",
        event("kept"),
        GetParam().closing,
    });
    EXPECT_EQ(recorder->chunks, QStringList{"kept"});
    EXPECT_EQ(recorder->finishedCount, 1);
}

TEST_P(HostedStreaming, DoneEndsTheStreamWhereTheServiceSendsIt) {
    // For Claude and GPT "[DONE]" is enough to finish, and "after done" is not delivered although
    // it is in the body. Gemini reads on to its own closing event.
    const auto recorder = stream({event("first"), "data: [DONE]\n\n", event("after done"), GetParam().closing});
    const QStringList expected = GetParam().endsOnDone ? QStringList{"first"} : QStringList{"first", "after done"};
    EXPECT_EQ(recorder->chunks, expected);
    EXPECT_EQ(recorder->finishedCount, 1);
    EXPECT_EQ(recorder->failedCount, 0);
}

TEST_P(HostedStreaming, ErrorEventAfterStatusOkFailsTheStream) {
    // The text before the error stays delivered, and "never" behind it is not read. The error text
    // says 200 because that was the status of the answer.
    const auto recorder = stream({event("partial"), sseEvent(GetParam().errorPayload), event("never")});
    EXPECT_EQ(recorder->chunks, QStringList{"partial"});
    EXPECT_EQ(recorder->finishedCount, 0);
    ASSERT_EQ(recorder->failedCount, 1);
    EXPECT_EQ(recorder->errorText(),
              "Exception: " + GetParam().errorPrefix + "200 - " + QString::fromUtf8(GetParam().errorPayload));
}

TEST_P(HostedStreaming, AnAnswerTheServiceFinishedEndsComplete) {
    const auto recorder = stream({event("whole"), GetParam().closing});
    EXPECT_EQ(recorder->chunks, QStringList{"whole"});
    EXPECT_EQ(recorder->finishedCount, 1);
    // A finish alone does not tell a whole answer from a cut or stopped one; all three count as
    // finished, and answerEnd tells them apart.
    EXPECT_EQ(answer->answerEnd(), AnswerEnd::complete);
}

// With the answer's token limit reached the service stops mid-text; what
// arrived is kept, and the stream says it is not the whole answer.
TEST_P(HostedStreaming, AnAnswerStoppedAtTheLengthLimitEndsCut) {
    const auto recorder = stream({event("partial"), sseEvent(GetParam().cutPayload), "data: [DONE]\n\n"});
    // Gemini's cut event adds " end", giving "partial end", so just the 7 characters all three
    // share are compared.
    EXPECT_EQ(recorder->text().left(7), "partial");
    EXPECT_EQ(recorder->finishedCount, 1);
    EXPECT_EQ(recorder->failedCount, 0);
    // The "[DONE]" that follows must not turn the cut answer into a complete one.
    EXPECT_EQ(answer->answerEnd(), AnswerEnd::cutAtLimit);
}

TEST_P(HostedStreaming, AnAnswerTheServiceBlockedFailsSayingBy) {
    // A refusal is a failure even though the status was 200 and text had arrived, and the "[DONE]"
    // after it adds no finish.
    const auto recorder = stream({event("partial"), sseEvent(GetParam().blockedPayload), "data: [DONE]\n\n"});
    EXPECT_EQ(recorder->finishedCount, 0);
    ASSERT_EQ(recorder->failedCount, 1);
    EXPECT_EQ(recorder->errorText(), GetParam().blockedText);
}

// A refused prompt is a 200 answer without candidates: no longer an empty
// answer with no error.
TEST(GeminiStreaming, APromptTheServiceBlockedFailsSayingBy) {
    FakeHttpServer server;
    server.route(kGemini.path,
                 ScriptedResponse{200, {}, {sseEvent(R"({"promptFeedback":{"blockReason":"SAFETY","safetyRatings":[]}})")}});
    auto provider = ProviderRegistry::createProvider(ProviderConfig("k", server.baseUrl(), "test-model"), kGemini.type);
    auto answer = provider->generateResponse({}, "prompt");
    StreamRecorder recorder(*answer);
    ASSERT_TRUE(recorder.waitForEnd());
    ASSERT_EQ(recorder.failedCount, 1);
    // Says "the prompt" where a refused answer says "the answer", since here nothing was written
    // at all.
    EXPECT_EQ(recorder.errorText(),
              "Exception: Gemini blocked the prompt (reason: SAFETY). Rephrase your message and send it again.");
}

// The reason alone says the answer is over, also when the last event is lost.
TEST(ClaudeStreaming, AStopReasonWithoutMessageStopIsAWholeAnswer) {
    FakeHttpServer server;
    const QByteArray delta = R"({"type":"message_delta","delta":{"stop_reason":"end_turn","stop_sequence":null}})";
    // The body ends right after the stop_reason, with no message_stop, and that is not taken for a
    // broken connection.
    server.route(kClaude.path, ScriptedResponse{200, {}, {serviceStreams::claudeText("whole"), sseEvent(delta)}});
    auto provider = ProviderRegistry::createProvider(ProviderConfig("k", server.baseUrl(), "test-model"), kClaude.type);
    auto answer = provider->generateResponse({}, "prompt");
    StreamRecorder recorder(*answer);
    ASSERT_TRUE(recorder.waitForEnd());
    EXPECT_EQ(recorder.finishedCount, 1) << recorder.errorText().toStdString();
    EXPECT_EQ(answer->answerEnd(), AnswerEnd::complete);
}

// Reasons that are no refusal: rephrasing would not help.
TEST(GeminiStreaming, AnAnswerGivenUpForAnotherReasonSaysSoWithoutBlame) {
    for (const char* reason : {"OTHER", "MALFORMED_FUNCTION_CALL", "UNEXPECTED_TOOL_CALL", "TOO_MANY_TOOL_CALLS"}) {
        FakeHttpServer server;
        // Some text comes first, to show that a partial answer does not save the stream from
        // failing.
        server.route(kGemini.path, ScriptedResponse{200, {}, {serviceStreams::geminiText("Hel"),
                                                              serviceStreams::geminiEnd(reason)}});
        auto provider =
            ProviderRegistry::createProvider(ProviderConfig("k", server.baseUrl(), "test-model"), kGemini.type);
        auto answer = provider->generateResponse({}, "prompt");
        StreamRecorder recorder(*answer);
        ASSERT_TRUE(recorder.waitForEnd());
        ASSERT_EQ(recorder.failedCount, 1) << reason;
        EXPECT_EQ(recorder.errorText(), QStringLiteral("Exception: Gemini stopped before finishing the answer (reason: "
                                                       "%1). Send your message again; if it keeps happening, choose "
                                                       "another Gemini model.")
                                            .arg(reason));
    }
}

TEST_P(HostedStreaming, StatusOtherThanOkFailsWithStatusAndBody) {
    // 401 and 403 are left out because they get a text of their own, tested below.
    for (int status : {400, 429, 500, 503}) {
        // The body comes in two pieces and has to be joined before it is shown, for example
        // "Exception: Claude API error: 429 - {"error":"slow down"}".
        const auto recorder = stream({"{\"error\":", "\"slow down\"}"}, status);
        EXPECT_TRUE(recorder->chunks.isEmpty());
        ASSERT_EQ(recorder->failedCount, 1) << status;
        EXPECT_EQ(recorder->errorText(), QStringLiteral("Exception: %1%2 - {\"error\":\"slow down\"}")
                                             .arg(GetParam().errorPrefix)
                                             .arg(status));
    }
}

// The service's JSON about a bad key tells the user nothing they can act on.
TEST_P(HostedStreaming, ARejectedKeySaysWhereToChangeIt) {
    // Takes the first word of the prefix, so "OpenAI API error: " gives "OpenAI", which the
    // expected text then names twice.
    const QString service = GetParam().errorPrefix.section(QLatin1Char(' '), 0, 0);
    for (int status : {401, 403}) {
        // The same Claude-style body goes to all three services: the advice follows from the
        // status, and none of the body is shown.
        const auto recorder = stream({R"({"error":{"type":"authentication_error","message":"invalid x-api-key"}})"}, status);
        ASSERT_EQ(recorder->failedCount, 1) << status;
        EXPECT_EQ(recorder->errorText(),
                  QStringLiteral("Exception: %1%2 - %3 rejected the API key. Open Settings and check or replace the %3 "
                                 "API key.")
                      .arg(GetParam().errorPrefix)
                      .arg(status)
                      .arg(service));
    }
}

TEST_P(HostedStreaming, BodyCutOffMidwayFailsInsteadOfPassingForWhole) {
    // The last value makes the server break the connection off in the middle of the body.
    server.route(GetParam().path, ScriptedResponse{200, {}, {event("partial")}, true, true});
    provider = client(server.baseUrl());
    answer = provider->generateResponse({}, "prompt");
    StreamRecorder recorder(*answer);
    ASSERT_TRUE(recorder.waitForEnd());
    EXPECT_EQ(recorder.chunks, QStringList{"partial"});
    // The request is not quietly repeated after the break; a second try could deliver "partial"
    // twice.
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(recorder.failedCount, 1);
    EXPECT_EQ(recorder.finishedCount, 0);
}

TEST_P(HostedStreaming, MalformedUtf8FailsTheStream) {
    // C3 opens a character of two bytes, and "(" cannot be its second. The stream fails instead of
    // showing a replacement character, but the sound event before it stays delivered.
    const auto recorder = stream({event("fine"), "data: {\"x\":\"\xC3(\"}\n\n"});
    EXPECT_EQ(recorder->chunks, QStringList{"fine"});
    EXPECT_EQ(recorder->failedCount, 1);
}

TEST_P(HostedStreaming, ABodyThatNeverEndsItsLineFailsPastTheCap) {
    // One byte over the limit and no line end, the shortest line that must fail. Without a cap
    // such a body would be gathered in memory for as long as the server sends.
    const auto recorder = stream({event("first"), QByteArray(StreamLineReader::maxLineBytes + 1, 'x')});
    EXPECT_EQ(recorder->chunks, QStringList{"first"});
    ASSERT_EQ(recorder->failedCount, 1);
    // Has neither the "Exception: " nor the service's prefix that the service errors carry.
    EXPECT_EQ(recorder->errorText(), "A line of the response body is longer than 16 MiB");
}

TEST_P(HostedStreaming, AHugeErrorBodyShowsOnlyItsStart) {
    // Fills the part of an error body that is read exactly with "e", so an "f" in the text would
    // mean that more was read.
    const QByteArray start(ResponseStream::maxErrorBodyBytes, 'e');
    const auto recorder = stream({start.left(1000), start.mid(1000), QByteArray(2 * 1024 * 1024, 'f')}, 500);
    ASSERT_EQ(recorder->failedCount, 1);
    // The server announced no length: all that is known is what was read.
    const QString expected = "Exception: " + GetParam().errorPrefix + "500 - " + QString(maxErrorExcerptChars, u'e') +
                             " … (more than 1,046,576 bytes not shown)";
    // Not EXPECT_EQ, which would print both long texts in full. The last 80 characters hold the
    // part most likely to differ.
    EXPECT_TRUE(recorder->errorText() == expected) << recorder->errorText().right(80).toStdString();
}

TEST_P(HostedStreaming, RefusedConnectionFailsWithoutTheAddress) {
    const QString refusing = FakeHttpServer::refusingBaseUrl();
    provider = client(refusing);
    answer = provider->generateResponse({}, "prompt");
    StreamRecorder recorder(*answer);
    ASSERT_TRUE(recorder.waitForEnd());
    ASSERT_EQ(recorder.failedCount, 1);
    // Just the reason: the error carries no status, no service prefix and no host.
    EXPECT_EQ(recorder.errorText(), "ClientException: Connection refused");
    EXPECT_FALSE(recorder.errorText().contains("127.0.0.1"));
}

TEST_P(HostedStreaming, CancelGenerationEndsAServerThatNeverAnswersOnce) {
    const auto recorder = unansweredStream();
    provider->cancelGeneration(*answer);
    EXPECT_EQ(recorder->finishedCount, 0) << "the end comes after the canceller has returned";
    // The request is really gone: the server sees its connection closed.
    ASSERT_TRUE(processEventsUntil([&] { return server.openConnections() == 0 && recorder->finishedCount == 1; }));
    // A second cancel must not bring a second end. The round of events after it gives one the
    // chance to show up before the count is checked.
    provider->cancelGeneration(*answer);  // nothing active any more
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder->finishedCount, 1);
    EXPECT_EQ(recorder->failedCount, 0);
}

// The chat drops its subscription right after cancelling: the partial answer
// must not then arrive as a finished one.
TEST_P(HostedStreaming, ConsumerThatCancelsRightAfterCancelGenerationSeesNoEnd) {
    const auto recorder = unansweredStream();
    provider->cancelGeneration(*answer);
    // Called before any events are processed, so the end from the line above is still waiting to
    // be delivered and has to be withdrawn.
    answer->cancel();
    ASSERT_TRUE(processEventsUntil([this] { return server.openConnections() == 0; }));
    // One more round, in case an end was still queued when the connection closed.
    QCoreApplication::processEvents();
    EXPECT_FALSE(recorder->ended());
}

TEST_P(HostedStreaming, CancelGenerationMidStreamKeepsWhatArrived) {
    // The first event arrives; the rest would follow long after.
    QList<QByteArray> pieces{event("first")};
    // So many pieces that the answer is still running when the first chunk is seen and the cancel
    // comes.
    for (int i = 0; i < 2000; ++i) {
        pieces.append(event("late"));
    }
    server.route(GetParam().path, ScriptedResponse{200, {}, pieces});
    provider = client(server.baseUrl());
    answer = provider->generateResponse({}, "prompt");
    StreamRecorder recorder(*answer);
    ASSERT_TRUE(processEventsUntil([&recorder] { return !recorder.chunks.isEmpty(); }));
    provider->cancelGeneration(*answer);
    // Counted right after the cancel and compared once the connection is closed: nothing already
    // on its way may be delivered as a late chunk. The answer then counts as finished, not failed,
    // and keeps its text.
    const qsizetype received = recorder.chunks.size();
    ASSERT_TRUE(processEventsUntil([this] { return server.openConnections() == 0; }));
    EXPECT_EQ(recorder.chunks.size(), received);
    EXPECT_EQ(recorder.finishedCount, 1);
    EXPECT_EQ(recorder.failedCount, 0);
}

TEST_P(HostedStreaming, ConsumerThatStopsListeningEndsTheRequestSilently) {
    const auto recorder = unansweredStream();
    // The stream's own cancel is the consumer leaving, so it reports no end. cancelGeneration, in
    // the tests above, does report one.
    answer->cancel();
    ASSERT_TRUE(processEventsUntil([this] { return server.openConnections() == 0; }));
    EXPECT_FALSE(recorder->ended());
}

TEST_P(HostedStreaming, NothingIsSentBeforeTheStreamIsListenedTo) {
    server.route(GetParam().path, ScriptedResponse{200, {}, {event("x"), GetParam().closing}});
    provider = client(server.baseUrl());
    answer = provider->generateResponse({}, "prompt");
    // It must also leave no mark on the stream: listened to later, it still sends its request and
    // delivers "x".
    provider->cancelGeneration(*answer);  // nothing active yet
    // Gives a request sent too early the chance to reach the server before the check that none
    // did.
    QCoreApplication::processEvents();
    EXPECT_TRUE(server.requests().isEmpty());
    StreamRecorder recorder(*answer);
    ASSERT_TRUE(recorder.waitForEnd());
    EXPECT_EQ(recorder.chunks, QStringList{"x"});
}

// Each test above runs three times, and the service's name in the test name shows which one
// failed.
INSTANTIATE_TEST_SUITE_P(Services, HostedStreaming, ::testing::Values(kClaude, kGpt, kGemini),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
