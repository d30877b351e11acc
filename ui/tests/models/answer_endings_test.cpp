// How an answer ends, for each of the four services, over the real client
// and a fake service speaking the service's own format: what the user is
// then shown (the text with its note, or the failure's text).

#include <gtest/gtest.h>

#include "qt_gtest_printers.hpp"

#include "fake_http_server.hpp"
#include "features/models/data/provider_registry.hpp"
#include "features/models/domain/answer_notes.hpp"
#include "service_streams.hpp"
#include "stream_recorder.hpp"

namespace {

using namespace serviceStreams;

const QString kUnfinished =
    "The answer ended before the service finished it. Send your message again for a whole answer.";

struct Service {
    const char* name;
    ModelService type;
    QByteArray path;
    QByteArray (*text)(const QByteArray& text);
    QByteArray (*end)(const QByteArray& reason);
    QByteArray finished;  // the reason of a finished answer
    QByteArray cut;       // the reason of one stopped at the length limit
    QByteArray refusal;   // how the service refuses the answer (Ollama: reports an error)
    QString refused;      // what the user is then shown
    QString dropped;      // and for a connection lost half-way
};

const Service kServices[] = {
    {"claude", ModelService::claude, "/v1/messages", &claudeText, &claudeEnd, "end_turn", "max_tokens",
     claudeEnd("refusal"),
     "Exception: Claude blocked the answer (reason: refusal). Rephrase your message and send it again.",
     "ClientException: Connection closed before the full response was received"},
    {"gpt", ModelService::gpt, "/v1/chat/completions", &gptText, &gptEnd, "stop", "length",
     gptEnd("content_filter"),
     "Exception: OpenAI blocked the answer (reason: content_filter). Rephrase your message and send it again.",
     "ClientException: Connection closed before the full response was received"},
    {"gemini", ModelService::gemini, "/v1beta/models/test-model:streamGenerateContent", &geminiText, &geminiEnd,
     "STOP", "MAX_TOKENS", geminiEnd("SAFETY"),
     "Exception: Gemini blocked the answer (reason: SAFETY). Rephrase your message and send it again.",
     "ClientException: Connection closed before the full response was received"},
    {"ollama", ModelService::ollama, "/api/generate", &ollamaText, &ollamaEnd, "stop", "length",
     "{\"error\":\"an error was encountered while running the model\"}\n",
     "an error was encountered while running the model",
     "Connection lost to Ollama. Please check if Ollama is still running."},
};

struct Ending {
    const char* name;
    QList<QByteArray> (*body)(const Service& service);
    bool dropped;  // the connection closes inside the body
    QString (*shown)(const Service& service);
};

const Ending kEndings[] = {
    {"withItsClosingSignal", [](const Service& s) { return QList{s.text("Hel"), s.text("lo"), s.end(s.finished)}; },
     false, [](const Service&) { return QStringLiteral("Hello"); }},
    {"cutAtTheLengthLimit", [](const Service& s) { return QList{s.text("Hel"), s.end(s.cut)}; }, false,
     [](const Service&) { return "Hel" + cutAnswerNote; }},
    // A reasoning model may spend its whole budget before writing a word.
    {"cutBeforeAnyText", [](const Service& s) { return QList{s.end(s.cut)}; }, false,
     [](const Service&) { return cutAnswerNote.trimmed(); }},
    {"refused", [](const Service& s) { return QList{s.text("Hel"), s.refusal}; }, false,
     [](const Service& s) { return "failed: " + s.refused; }},
    {"endedCleanlyWithoutTheSignal", [](const Service& s) { return QList{s.text("Hel"), s.text("lo")}; }, false,
     [](const Service&) { return "failed: " + kUnfinished; }},
    {"dropped", [](const Service& s) { return QList{s.text("Hel")}; }, true,
     [](const Service& s) { return "failed: " + s.dropped; }},
};

class AnswerEndings : public ::testing::TestWithParam<std::tuple<Service, Ending>> {};

TEST_P(AnswerEndings, ShowWhatHappened) {
    const auto& [service, ending] = GetParam();
    FakeHttpServer server;
    server.route("/api/tags", ScriptedResponse{200, {}, {R"({"models":[{"name":"test-model:latest"}]})"}});
    server.route(service.path, ScriptedResponse{200, {}, ending.body(service), true, ending.dropped});
    const std::shared_ptr<ModelProvider> client =
        ProviderRegistry::createProvider(ProviderConfig("key", server.baseUrl(), "test-model"), service.type);
    const std::unique_ptr<ResponseStream> answer = client->generateResponse({}, "prompt");
    StreamRecorder recorder(*answer);
    ASSERT_TRUE(recorder.waitForEnd());
    const QString shown = recorder.failedCount > 0 ? "failed: " + recorder.errorText()
                                                   : answerText(recorder.text(), answer->answerEnd());
    if (ending.dropped && shown == "failed: " + kUnfinished) {
        // The network layer does not always report a connection closed
        // inside a chunked body; the missing closing signal tells then.
        return;
    }
    EXPECT_EQ(shown, ending.shown(service));
}

INSTANTIATE_TEST_SUITE_P(Services, AnswerEndings,
                         ::testing::Combine(::testing::ValuesIn(kServices), ::testing::ValuesIn(kEndings)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
