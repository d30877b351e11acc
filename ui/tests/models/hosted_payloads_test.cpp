// Payload details of each hosted service, and a stream that outlives its client.

#include <gtest/gtest.h>

#include "qt_gtest_printers.hpp"

#include "event_wait.hpp"
#include "fake_http_server.hpp"
#include "features/models/data/provider_registry.hpp"
#include "service_streams.hpp"
#include "stream_recorder.hpp"

namespace {

// The chunks of one answer whose events carry these payloads.
QStringList chunksOf(ModelService type, const QByteArray& path, const QList<QByteArray>& payloads) {
    FakeHttpServer server;
    QList<QByteArray> pieces;
    // Each payload becomes an event and a body piece of its own, so a payload that is skipped
    // cannot affect how its neighbours are framed.
    for (const QByteArray& payload : payloads) {
        pieces.append(sseEvent(payload));
    }
    server.route(path, ScriptedResponse{200, {}, pieces});
    // The model is "m", which is why the Gemini caller passes a path with "models/m" in it.
    auto client = ProviderRegistry::createProvider(ProviderConfig("k", server.baseUrl(), "m"), type);
    auto answer = client->generateResponse({}, "p");
    StreamRecorder recorder(*answer);
    EXPECT_TRUE(recorder.waitForEnd());
    // Skipped payloads must not fail the stream. Each caller's list also holds its service's own
    // end: "message_stop", "[DONE]" or a finishReason of "STOP".
    EXPECT_EQ(recorder.finishedCount, 1);
    return recorder.chunks;
}

// "no" has the right shape of text but sits in a message_start. The next three are deltas with the
// delta missing, its text empty, or a string in place of the object. Each gives no chunk, not even
// an empty one, which leaves "yes".
TEST(HostedPayloads, ClaudeTakesOnlyContentBlockDeltasWithText) {
    EXPECT_EQ(chunksOf(ModelService::claude, "/v1/messages",
                       {R"({"type":"message_start","message":{"content":[{"text":"no"}]}})",
                        R"({"type":"content_block_delta"})", R"({"type":"content_block_delta","delta":{"text":""}})",
                        R"({"type":"content_block_delta","delta":"text"})",
                        R"({"type":"content_block_delta","delta":{"type":"text_delta","text":"yes"}})",
                        R"({"type":"message_stop"})"}),
              QStringList{"yes"});
}

// A role without content and an empty content give nothing. Of the two choices in the third event
// just "one" is taken, and "choices" as a string is passed over without an error.
TEST(HostedPayloads, GptTakesTheFirstChoicesDeltaContent) {
    EXPECT_EQ(chunksOf(ModelService::gpt, "/v1/chat/completions",
                       {R"({"choices":[{"delta":{"role":"assistant"}}]})", R"({"choices":[{"delta":{"content":""}}]})",
                        R"({"choices":[{"delta":{"content":"one"}},{"delta":{"content":"two"}}]})",
                        R"({"choices":"x"})", "[DONE]"}),
              QStringList{"one"});
}

// "second" is a later part and "other" a later candidate, so both are left out. The finishReason
// in the first payload does not stop the reading: the text comes in the event after it.
TEST(HostedPayloads, GeminiTakesTheFirstPartOfTheFirstCandidate) {
    EXPECT_EQ(chunksOf(ModelService::gemini, "/v1beta/models/m:streamGenerateContent",
                       {R"({"candidates":[{"finishReason":"STOP"}]})",
                        R"({"candidates":[{"content":{"parts":[{"text":"first"},{"text":"second"}]}},)"
                        R"({"content":{"parts":[{"text":"other"}]}}]})",
                        R"({"candidates":[{"content":{"parts":[]}}]})", R"({"usageMetadata":{}})"}),
              QStringList{"first"});
}

TEST(HostedPayloads, AStreamOutlivesTheClientThatMadeIt) {
    FakeHttpServer server;
    QList<QByteArray> pieces;
    for (int i = 0; i < 20; ++i) {
        // Separate pieces give the test the chance to drop the client between two of them.
        pieces.append(serviceStreams::gptText("x"));
    }
    pieces.append(serviceStreams::gptEnd("stop"));
    server.route("/v1/chat/completions", ScriptedResponse{200, {}, pieces});
    auto client =
        ProviderRegistry::createProvider(ProviderConfig("k", server.baseUrl(), "m"), ModelService::gpt);
    auto answer = client->generateResponse({}, "p");
    StreamRecorder recorder(*answer);
    // The first chunk proves that the request is under way. Dropped earlier, the client would
    // leave a stream that fails, as the next test shows.
    ASSERT_TRUE(processEventsUntil([&recorder] { return !recorder.chunks.isEmpty(); }));
    client.reset();  // a new selection drops the client while its answer streams
    ASSERT_TRUE(recorder.waitForEnd());
    // All twenty arrive, so the stream holds what it needs to go on reading without its client.
    EXPECT_EQ(recorder.chunks.size(), 20);
    EXPECT_EQ(recorder.finishedCount, 1);
}

// Making a stream sends nothing; listening does. By then the client is gone, so no server is
// needed here. The failure is reported while the recorder is being made: no events are processed
// before it is checked.
TEST(HostedPayloads, AStreamListenedToAfterItsClientIsGoneFails) {
    auto client = ProviderRegistry::createProvider(ProviderConfig("k", "http://127.0.0.1:9", "m"),
                                                   ModelService::claude);
    auto answer = client->generateResponse({}, "p");
    client.reset();
    StreamRecorder recorder(*answer);
    EXPECT_EQ(recorder.failedCount, 1);
    EXPECT_EQ(recorder.errorText(), "Exception: The model client was closed before its request was sent");
}

}  // namespace

namespace {

// The chat's Stop while the same client writes summaries: only the chat's
// own request ends, and it ends as stopped, not as a whole answer.
TEST(HostedPayloads, CancelGenerationEndsOnlyTheRequestItIsGiven) {
    FakeHttpServer server;
    // Both requests get this unanswered response, so neither can end by itself.
    server.route("/v1/messages", ScriptedResponse{200, {}, {}, false});
    auto client =
        ProviderRegistry::createProvider(ProviderConfig("k", server.baseUrl(), "m"), ModelService::claude);
    auto chat = client->generateResponse({}, "one");
    auto summary = client->generateResponse({}, "two");
    // The recorders start the two requests; until then the streams are idle.
    StreamRecorder chatRecorder(*chat);
    StreamRecorder summaryRecorder(*summary);
    // With both at the server, the count of open connections starts from two, and the checks below
    // can tell one closed request from two.
    ASSERT_TRUE(processEventsUntil([&server] { return server.requests().size() == 2; }));
    client->cancelGeneration(*chat);
    // The end is delivered through the event loop, after cancelGeneration has returned, so it has
    // to be waited for.
    ASSERT_TRUE(processEventsUntil([&chatRecorder] { return chatRecorder.finishedCount == 1; }));
    EXPECT_EQ(chat->answerEnd(), AnswerEnd::stopped);
    ASSERT_TRUE(processEventsUntil([&server] { return server.openConnections() == 1; }));
    EXPECT_FALSE(summaryRecorder.ended()) << "the newer request goes on";
    summary.reset();  // the consumer stops listening: that request ends too
    ASSERT_TRUE(processEventsUntil([&server] { return server.openConnections() == 0; }));
    // Destroying the stream closes its connection, but its recorder is told of neither a finish
    // nor a failure.
    EXPECT_FALSE(summaryRecorder.ended());
}

}  // namespace
