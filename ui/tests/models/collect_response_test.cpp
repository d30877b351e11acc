// Collecting a whole answer (titles, summaries): only an answer the service
// finished counts as whole.

#include <gtest/gtest.h>

#include "qt_gtest_printers.hpp"

#include "event_wait.hpp"
#include "fake_http_server.hpp"
#include "features/models/data/collect_response.hpp"
#include "features/models/data/provider_registry.hpp"
#include "wait_for_task.hpp"

namespace {

// Both arguments go into the JSON as they are, so a reason that is a string must bring its own
// quotes, as R"("stop")" does, while null is passed bare.
QByteArray gptEvent(const QByteArray& delta, const QByteArray& finishReason) {
    return sseEvent(R"({"choices":[{"index":0,"delta":)" + delta + R"(,"finish_reason":)" + finishReason + "}]}");
}

class CollectResponse : public ::testing::Test {
protected:
    std::shared_ptr<ModelProvider> client() {
        return ProviderRegistry::createProvider(ProviderConfig("k", server.baseUrl(), "m"),
                                                ModelService::gpt);
    }

    // The collected text, or the text of the failure.
    QString collected(QCoro::Task<QString> task) {
        // waiting on the task throws what the task threw. The prefixes keep an answer whose text
        // reads like an error apart from a real failure.
        try {
            return "text: " + waitForTask(std::move(task));
        } catch (const std::exception& error) {
            return "failure: " + QString::fromUtf8(error.what());
        }
    }

    // Answers with "Part" and then the given finish reason.
    QString answerEndingWith(const QByteArray& finishReason) {
        server.route("/v1/chat/completions",
                     ScriptedResponse{200, {}, {gptEvent(R"({"content":"Part"})", "null"),
                                                gptEvent("{}", finishReason), "data: [DONE]\n\n"}});
        // The client is a temporary that lives to the end of this whole expression, and
        // collected() waits for the task inside it.
        return collected(collectResponse(*client(), {}, "p"));
    }

    FakeHttpServer server;
};

// For the last two reasons "Part" has already been sent, yet the caller gets only the failure and
// never the partial text.
TEST_F(CollectResponse, OnlyAnAnswerTheServiceFinishedIsWhole) {
    EXPECT_EQ(answerEndingWith(R"("stop")"), "text: Part");
    EXPECT_EQ(answerEndingWith(R"("length")"), "failure: Exception: The answer was cut off at the length limit");
    EXPECT_EQ(answerEndingWith(R"("content_filter")"),
              "failure: Exception: OpenAI blocked the answer (reason: content_filter). Rephrase your message and send "
              "it again.");
}

TEST_F(CollectResponse, AnAnswerStoppedBeforeItsEndIsNotWhole) {
    server.route("/v1/chat/completions", ScriptedResponse{200, {}, {gptEvent(R"({"content":"Part"})", "null")}, false});
    const std::shared_ptr<ModelProvider> provider = client();
    std::unique_ptr<ResponseStream> stream = provider->generateResponse({}, "p");
    // Taken before the stream is moved: the move hands over ownership but leaves the object where
    // it is, so the reference can still name it for the cancel.
    ResponseStream& answer = *stream;
    QCoro::Task<QString> collecting = collectText(std::move(stream));
    // Cancelling only after the request has arrived makes sure that a running answer is stopped,
    // not one that was never asked for.
    ASSERT_TRUE(processEventsUntil([this] { return server.requests().size() == 1; }));
    provider->cancelGeneration(answer);
    EXPECT_EQ(collected(std::move(collecting)), "failure: Exception: The answer was stopped before its end");
}

}  // namespace
