// What the clients print, and that no key ever shows in it.

#include <gtest/gtest.h>

#include "qt_gtest_printers.hpp"

#include <QLoggingCategory>

#include "event_wait.hpp"
#include "fake_http_server.hpp"
#include "features/models/data/ollama_provider.hpp"
#include "features/models/data/provider_registry.hpp"
#include "message_capture.hpp"
#include "stream_recorder.hpp"

namespace {

// Searched for in captured lines and in error texts. The wording is distinctive, so a match can
// come from nothing but the key itself.
const QString kKey = QStringLiteral("sk-never-print-me");

// Filter rules hold for the whole process, so the order matters: the first half runs with the
// category at its default, the second half turns it on, and the last line puts the empty rules
// back for whatever test runs next.
TEST(ConsoleLines, GptPrintsThePromptLengthAndItsHeadOnlyWhenUserTextIsLogged) {
    FakeHttpServer server;
    server.route("/v1/chat/completions", ScriptedResponse{200, {}, {"data: [DONE]\n\n"}});
    auto client = ProviderRegistry::createProvider(ProviderConfig(kKey, server.baseUrl(), "m"),
                                                   ModelService::gpt);
    {
        // A block of its own ends this capture before the loop below makes new ones.
        MessageCapture capture;
        auto answer = client->generateResponse({}, "private words");
        StreamRecorder recorder(*answer);
        ASSERT_TRUE(recorder.waitForEnd());
        // "private words" is 7 + 1 + 5 = 13 characters. The whole list is compared, so one more
        // line, such as one quoting the prompt, would fail the test.
        EXPECT_EQ(capture.lines(), QStringList{"🔍 GPT Provider: Received prompt (13 chars)"});
    }
    QLoggingCategory::setFilterRules("brevantis.usertext.info=true");
    // The lengths lie on both sides of the 200 character limit: 150 is shown whole, while 250 is
    // still reported as 250 but shown as 200 characters.
    for (int length : {150, 250}) {
        MessageCapture capture;
        auto answer = client->generateResponse({}, QString(length, QLatin1Char('x')));
        StreamRecorder recorder(*answer);
        ASSERT_TRUE(recorder.waitForEnd());
        // value() gives an empty string for a missing line, so a client that prints too little
        // fails the comparison instead of reading past the end of the list.
        EXPECT_EQ(capture.lines().value(0), QStringLiteral("🔍 GPT Provider: Received prompt (%1 chars)").arg(length));
        EXPECT_EQ(capture.lines().value(1), "   First 200 chars: " + QString(std::min(length, 200), QLatin1Char('x')));
    }
    QLoggingCategory::setFilterRules(QString());
}

TEST(ConsoleLines, CancellationNamesTheClient) {
    FakeHttpServer server;
    // With no body and false as the last value, the server takes the request and leaves it
    // unanswered, so there is still something to cancel below.
    server.route("/v1/messages", ScriptedResponse{200, {}, {}, false});
    auto client = ProviderRegistry::createProvider(ProviderConfig(kKey, server.baseUrl(), "m"),
                                                   ModelService::claude);
    auto answer = client->generateResponse({}, "p");
    StreamRecorder recorder(*answer);
    // Cancelling prints its line for an active request, so the request has to reach the server
    // first.
    ASSERT_TRUE(processEventsUntil([&server] { return !server.requests().isEmpty(); }));
    // Made only now, so that lines printed while the request was starting stay out of the exact
    // comparison.
    MessageCapture capture;
    client->cancelGeneration(*answer);
    EXPECT_EQ(capture.lines(), QStringList{"🛑 ClaudeProvider: Cancelling active HTTP request"});
}

// The lines an Ollama answer prints when the model list is answered so.
QStringList ollamaModelCheckLines(const ScriptedResponse& tags) {
    FakeHttpServer server;
    // The client asks for this list before it generates, and both requests go to the same server.
    // "llama3.2" is in neither list the tests pass in.
    server.route("/api/tags", tags);
    server.route("/api/generate", ScriptedResponse{200, {}, {"{\"done\":true}\n"}});
    OllamaProvider client(ProviderConfig("not-required", server.baseUrl(), "llama3.2"));
    MessageCapture capture;
    auto answer = client.generateResponse({}, "p");
    StreamRecorder recorder(*answer);
    // EXPECT and not ASSERT, because ASSERT macros return without a value and this function
    // returns a list. A failed model check must not fail the answer, hence the failedCount of 0 as
    // well.
    EXPECT_TRUE(recorder.waitForEnd());
    EXPECT_EQ(recorder.failedCount, 0);
    return capture.lines();
}

TEST(ConsoleLines, OllamaFallbackIsPrinted) {
    // Neither installed name matches, so the first in the list, "mistral:7b", is used. The second
    // line repeats the names in the order the service gave them.
    EXPECT_EQ(ollamaModelCheckLines(
                  ScriptedResponse{200, {}, {R"({"models":[{"name":"mistral:7b"},{"name":"phi3"}]})"}}),
              (QStringList{"⚠️  Model \"llama3.2\" not found, using \"mistral:7b\" instead",
                           "   Available models: mistral:7b, phi3"}));
}

// An answer without a "models" list says nothing about what is installed.
TEST(ConsoleLines, OllamaModelListWithoutModelsFallsBackToTheConfiguredModel) {
    // No "using ... instead" line may follow: without a list there is no other model to choose.
    EXPECT_EQ(ollamaModelCheckLines(ScriptedResponse{200, {}, {R"({"error":"busy"})"}}),
              QStringList{"⚠️  Failed to check available models: FormatException: the answer has no \"models\" "
                          "list"});
}

// Every way a hosted answer can go, with every line printed collected: the
// key appears in none of them, nor in any error text.
TEST(ConsoleLines, NoKeyInAnyLineOrError) {
    // Gemini's path contains the model name, so it has to agree with the "m" in the configurations
    // below.
    struct Route {
        ModelService type;
        QByteArray path;
    };
    // One capture spans every round: 3 services with 3 scripted answers and 1 refused connection
    // each, 12 answers in all, searched once at the end.
    MessageCapture capture;
    QStringList errors;
    for (const Route& route : {Route{ModelService::claude, "/v1/messages"},
                               Route{ModelService::gpt, "/v1/chat/completions"},
                               Route{ModelService::gemini, "/v1beta/models/m:streamGenerateContent"}}) {
        // A rejected key, an error event inside a 200 answer, and a body that breaks off after an
        // unreadable event.
        for (const ScriptedResponse& response :
             {ScriptedResponse{401, {}, {"{\"error\":\"bad key\"}"}}, ScriptedResponse{200, {}, {"data: {\"error\":{}}\n"}},
              ScriptedResponse{200, {}, {"data: x\n"}, true, true}}) {
            FakeHttpServer server;
            server.route(route.path, response);
            const ProviderConfig config(kKey, server.baseUrl(), "m");
            auto client = ProviderRegistry::createProvider(config, route.type);
            auto answer = client->generateResponse({}, "p");
            StreamRecorder recorder(*answer);
            ASSERT_TRUE(recorder.waitForEnd());
            errors.append(recorder.errorText());
            // The answer is already over here. The call is made so that anything it prints is
            // captured too.
            client->cancelGeneration(*answer);
            // Not an error, but the printable form of a configuration is held to the same rule, so
            // it joins the list.
            errors.append(config.toString());
        }
        // With no server there is no status and no body, so this error text is built from the
        // connection failure, where an address could slip in.
        auto refused = ProviderRegistry::createProvider(ProviderConfig(kKey, FakeHttpServer::refusingBaseUrl(), "m"),
                                                        route.type);
        auto answer = refused->generateResponse({}, "p");
        StreamRecorder recorder(*answer);
        ASSERT_TRUE(recorder.waitForEnd());
        errors.append(recorder.errorText());
    }
    EXPECT_FALSE(capture.anyContains(kKey));
    for (const QString& error : errors) {
        EXPECT_FALSE(error.contains(kKey)) << error.toStdString();
        // Either fragment would mean that a request address, with its query, had reached the error
        // text, even if the key itself was not in it.
        EXPECT_FALSE(error.contains("?alt=") || error.contains("key=")) << error.toStdString();
    }
}

}  // namespace
