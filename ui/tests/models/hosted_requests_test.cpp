// What each hosted client sends: path, query, headers and body keys in order;
// and how each judges a key check.

#include <gtest/gtest.h>

#include "qt_gtest_printers.hpp"
#include "wait_for_task.hpp"

#include <QCoroTask>
#include <nlohmann/json.hpp>

#include "event_wait.hpp"
#include "fake_http_server.hpp"
#include "features/models/data/claude_provider.hpp"
#include "features/models/data/gemini_provider.hpp"
#include "features/models/data/gpt_provider.hpp"
#include "features/models/data/key_check.hpp"
#include "stream_recorder.hpp"

namespace {

using Json = nlohmann::ordered_json;

// Sent as the key in each request, and looked for where it must not be, in Gemini's address and
// error text.
const QString kKey = QStringLiteral("secret-key-123");

// The model name is set for answers alone; a message without one says nothing about which model
// wrote it.
Message message(MessageRole role, QString content, std::optional<QString> model = std::nullopt) {
    Message m;
    m.content = std::move(content);
    m.role = role;
    m.modelName = std::move(model);
    return m;
}

// One message of each role. The answer comes from "other-model" while the clients run
// "test-model", so a request with this history has to carry the system prompt for a switch of
// models. The last message names no model, so looking at the last entry alone would miss the
// switch.
const QList<Message> kHistory{message(MessageRole::user, "hi"), message(MessageRole::assistant, "yo", "other-model"),
                              message(MessageRole::system, "note")};

// ordered_json keeps keys in the order they were parsed, so comparing this list checks the order
// in the sent body as well as the names. A plain nlohmann::json would sort them.
std::vector<std::string> keysOf(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) {
        keys.push_back(item.key());
    }
    return keys;
}

// Sends one answer request and returns what the server received.
RecordedRequest sent(FakeHttpServer& server, ModelProvider& client, const QByteArray& path) {
    // Gemini does not end on this marker, but waitForEnd accepts a failure as well as a finish,
    // and these tests look at the request and not at how the answer went.
    server.route(path, ScriptedResponse{200, {}, {"data: [DONE]\n\n"}});
    // The history goes in as it is and the prompt separately, so the clients must add the prompt
    // as the last message themselves.
    auto answer = client.generateResponse(kHistory, "the prompt");
    StreamRecorder recorder(*answer);
    EXPECT_TRUE(recorder.waitForEnd());
    // Callers use a fresh server, so the single request is the one just sent. If none came,
    // value(0) gives an empty request and the caller's checks fail without a crash.
    EXPECT_EQ(server.requests().size(), 1);
    return server.requests().value(0);
}

// Throws on a body that is not JSON, which gtest reports as a failure of the calling test.
Json bodyOf(const RecordedRequest& request) { return Json::parse(request.body.toStdString()); }

// The temperature can be changed because GPT requests treat 0.7 and 1.0 differently. The model
// name is also part of Gemini's path.
ProviderConfig config(const QString& baseUrl, std::optional<double> temperature = 0.7) {
    return ProviderConfig(kKey, baseUrl, "test-model", {.maxTokens = 4096, .temperature = temperature});
}

TEST(ClaudeRequest, PathHeadersAndBody) {
    FakeHttpServer server;
    ClaudeProvider client(config(server.baseUrl()));
    const RecordedRequest request = sent(server, client, "/v1/messages");
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/v1/messages");
    EXPECT_EQ(request.header("X-Api-Key"), kKey.toUtf8());
    EXPECT_EQ(request.header("anthropic-version"), "2023-06-01");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    const Json body = bodyOf(request);
    EXPECT_EQ(keysOf(body),
              (std::vector<std::string>{"model", "max_tokens", "temperature", "messages", "system", "stream"}));
    EXPECT_EQ(body["model"], "test-model");
    EXPECT_EQ(body["max_tokens"], 4096);
    EXPECT_DOUBLE_EQ(body["temperature"].get<double>(), 0.7);
    // Three messages of history and the prompt make four. The stored system message "note" goes
    // out under the assistant role; the real system text travels in its own "system" field.
    EXPECT_EQ(body["messages"], Json::parse(R"([{"role":"user","content":"hi"},{"role":"assistant","content":"yo"},)"
                                            R"({"role":"assistant","content":"note"},)"
                                            R"({"role":"user","content":"the prompt"}])"));
    // The expected text is asked of the client, so its wording may change without breaking this
    // test. What is checked is the choice of prompt: a switch away from "other-model".
    EXPECT_EQ(body["system"], client.getSystemPrompt(true, QStringLiteral("other-model")).toStdString());
    EXPECT_EQ(body["stream"], true);
}

TEST(ClaudeRequest, AbsentOptionsAreNull) {
    FakeHttpServer server;
    // Built directly, because config() fills in both options. The two keys are still sent, holding
    // null.
    ClaudeProvider client(ProviderConfig(kKey, server.baseUrl(), "m"));
    const Json body = bodyOf(sent(server, client, "/v1/messages"));
    EXPECT_TRUE(body["max_tokens"].is_null());
    EXPECT_TRUE(body["temperature"].is_null());
}

TEST(GptRequest, PathHeadersAndBody) {
    FakeHttpServer server;
    GPTProvider client(config(server.baseUrl()));
    const RecordedRequest request = sent(server, client, "/v1/chat/completions");
    EXPECT_EQ(request.target, "/v1/chat/completions");
    // Asked for in lower case here and as "Authorization" in the key check test, so the recorded
    // headers have to be found in either spelling.
    EXPECT_EQ(request.header("authorization"), "Bearer " + kKey.toUtf8());
    EXPECT_EQ(request.header("content-type"), "application/json");
    const Json body = bodyOf(request);
    // With temperature 0.7 no temperature is sent.
    EXPECT_EQ(keysOf(body), (std::vector<std::string>{"model", "max_completion_tokens", "messages", "stream"}));
    EXPECT_EQ(body["max_completion_tokens"], 4096);
    const Json messages = body["messages"];
    // The system text comes first, inside the list, then three messages of history and the prompt:
    // 1 + 3 + 1 = 5.
    ASSERT_EQ(messages.size(), 5u);
    EXPECT_EQ(messages[0]["role"], "system");
    EXPECT_EQ(messages[0]["content"], client.getSystemPrompt(true, QStringLiteral("other-model")).toStdString());
    EXPECT_EQ(messages[2], Json::parse(R"({"role":"assistant","content":"yo"})"));
    EXPECT_EQ(messages[3], Json::parse(R"({"role":"assistant","content":"note"})"));
    EXPECT_EQ(messages[4], Json::parse(R"({"role":"user","content":"the prompt"})"));
}

// The counterpart of the 0.7 case above: at 1.0 the temperature is sent, as the last key.
TEST(GptRequest, TemperatureOneIsSentAsTheIntegerOne) {
    FakeHttpServer server;
    GPTProvider client(config(server.baseUrl(), 1.0));
    const RecordedRequest request = sent(server, client, "/v1/chat/completions");
    EXPECT_EQ(keysOf(bodyOf(request)),
              (std::vector<std::string>{"model", "max_completion_tokens", "messages", "stream", "temperature"}));
    // Compared as text, because parsed JSON numbers 1 and 1.0 are equal and would hide the
    // difference.
    EXPECT_TRUE(request.body.endsWith(",\"temperature\":1}"));
}

TEST(GeminiRequest, KeyTravelsInAHeaderAndNeverInTheAddress) {
    FakeHttpServer server;
    GeminiProvider client(config(server.baseUrl()));
    const QByteArray path = "/v1beta/models/test-model:streamGenerateContent";
    const RecordedRequest request = sent(server, client, path);
    // The route is registered without the query, and the recorded target includes it. "alt=sse" is
    // the only thing in it; the key is not.
    EXPECT_EQ(request.target, path + "?alt=sse");
    EXPECT_FALSE(request.target.contains(kKey.toUtf8()));
    EXPECT_EQ(request.header("X-Goog-Api-Key"), kKey.toUtf8());
    EXPECT_EQ(request.header("content-type"), "application/json");
    const Json body = bodyOf(request);
    EXPECT_EQ(keysOf(body), (std::vector<std::string>{"contents", "generationConfig", "tools"}));
    EXPECT_EQ(keysOf(body["generationConfig"]), (std::vector<std::string>{"temperature", "maxOutputTokens"}));
    EXPECT_EQ(body["generationConfig"]["maxOutputTokens"], 4096);
    EXPECT_EQ(body["tools"], Json::parse(R"([{"googleSearch":{}}])"));
    const Json contents = body["contents"];
    // One fewer than for GPT: Gemini gets no entry for the system text, so three messages of
    // history and the prompt make four.
    ASSERT_EQ(contents.size(), 4u);
    // Gemini's name for the assistant role is "model", and the text is wrapped in a list of parts.
    EXPECT_EQ(contents[1], Json::parse(R"({"role":"model","parts":[{"text":"yo"}]})"));
    // After another model's answer the switch prompt goes in front of the prompt.
    EXPECT_EQ(contents[3]["parts"][0]["text"],
              (client.getSystemPrompt(true, QStringLiteral("other-model")) + "\n\nthe prompt").toStdString());
}

// With an empty history there is no earlier model to switch from, so the prompt goes out bare.
// Compare the last entry of the test above, where the switch prompt and a blank line come first.
TEST(GeminiRequest, FirstMessageCarriesNoSystemText) {
    FakeHttpServer server;
    GeminiProvider client(config(server.baseUrl()));
    // An empty answer will do, since the end is waited for and its kind is not checked.
    server.route("/v1beta/models/test-model:streamGenerateContent", ScriptedResponse{200, {}, {}});
    auto answer = client.generateResponse({}, "hello");
    StreamRecorder recorder(*answer);
    ASSERT_TRUE(recorder.waitForEnd());
    EXPECT_EQ(bodyOf(server.requests().value(0))["contents"],
              Json::parse(R"([{"role":"user","parts":[{"text":"hello"}]}])"));
}

TEST(HostedRequests, AnErrorShownForGeminiNeverCarriesTheKeyOrAQuery) {
    FakeHttpServer server;
    server.route("/v1beta/models/test-model:streamGenerateContent", ScriptedResponse{400, {}, {"bad"}});
    GeminiProvider client(config(server.baseUrl()));
    auto answer = client.generateResponse({}, "hello");
    StreamRecorder recorder(*answer);
    ASSERT_TRUE(recorder.waitForEnd());
    // The body "bad" is not JSON and is shown as it came. The two checks after this one hold even
    // if the wording of the error is changed one day.
    EXPECT_EQ(recorder.errorText(), "Exception: Gemini API error: 400 - bad");
    EXPECT_FALSE(recorder.errorText().contains(kKey));
    EXPECT_FALSE(recorder.errorText().contains("alt=sse"));
}

// A status of nullopt stands for no answer at all. The name becomes part of the test's name, so it
// has to be unique and made of characters gtest allows there.
struct KeyCheckCase {
    const char* name;
    ModelService service;
    std::optional<int> status;
    QByteArray body;
    bool works;
};

class KeyCheckJudgement : public ::testing::TestWithParam<KeyCheckCase> {};

// The judgement depends on nothing but the service, the status and the body, so the table needs no
// server and no client.
TEST_P(KeyCheckJudgement, Table) {
    const KeyCheckCase& c = GetParam();
    EXPECT_EQ(KeyCheck::keyWorks(c.service, KeyCheck::Answer{c.status, c.body}), c.works);
}

// A complaint of this type is about the request and not about the key, so it counts as a working
// key even with status 500, as in claude500InvalidRequest.
const QByteArray kInvalidRequest = R"({"error":{"type":"invalid_request_error","message":"x"}})";

// The body can overrule the status in both directions. Claude's 400 with "{}" passes, but 400 with
// an authentication_error does not; 500 passes with an invalid request in the body, while 503 with
// another error fails. GPT's invalid_api_key code beats the invalid_request_error type beside it.
// A 429 passes for Claude and GPT but fails for Gemini.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyCheckJudgement,
    ::testing::Values(
        KeyCheckCase{"claudeNoAnswer", ModelService::claude, std::nullopt, {}, false},
        KeyCheckCase{"claudeOk", ModelService::claude, 200, "{}", true},
        KeyCheckCase{"claudeBadRequest", ModelService::claude, 400, "{}", true},
        KeyCheckCase{"claudeRateLimited", ModelService::claude, 429, "{}", true},
        KeyCheckCase{"claudeUnauthorized", ModelService::claude, 401, "{}", false},
        KeyCheckCase{"claudeForbidden", ModelService::claude, 403, "{}", false},
        KeyCheckCase{"claude404NotJson", ModelService::claude, 404, "nope", true},
        KeyCheckCase{"claude500InvalidRequest", ModelService::claude, 500, kInvalidRequest, true},
        KeyCheckCase{"claude503Other", ModelService::claude, 503, R"({"error":{"type":"overloaded"}})", false},
        KeyCheckCase{"claudeInvalidKeyBody", ModelService::claude, 400,
                     R"({"type":"error","error":{"type":"authentication_error","message":"invalid x-api-key"}})",
                     false},
        KeyCheckCase{"gpt404InvalidRequest", ModelService::gpt, 404, kInvalidRequest, true},
        KeyCheckCase{"gpt502Other", ModelService::gpt, 502, "bad gateway", false},
        KeyCheckCase{"gptRateLimited", ModelService::gpt, 429, "{}", true},
        KeyCheckCase{"gptInvalidKeyBody", ModelService::gpt, 400,
                     R"({"error":{"type":"invalid_request_error","code":"invalid_api_key"}})", false},
        KeyCheckCase{"geminiOk", ModelService::gemini, 200, "{}", true},
        KeyCheckCase{"geminiBadRequest", ModelService::gemini, 400, R"({"error":{"code":400}})", true},
        KeyCheckCase{"geminiInvalidKey", ModelService::gemini, 400,
                     R"({"error":{"code":400,"message":"API key not valid. Please pass a valid API key.",)"
                     R"("status":"INVALID_ARGUMENT","details":[{"@type":"type.googleapis.com/google.rpc.ErrorInfo",)"
                     R"("reason":"API_KEY_INVALID","domain":"googleapis.com"}]}})",
                     false},
        KeyCheckCase{"geminiForbidden", ModelService::gemini, 403, "{}", false},
        KeyCheckCase{"geminiRateLimited", ModelService::gemini, 429, "{}", false},
        KeyCheckCase{"geminiNoAnswer", ModelService::gemini, std::nullopt, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs the asynchronous check to its end and gives the result as a plain bool. A template, so that
// each concrete client can be passed in.
template <class Client>
bool runKeyCheck(Client& client) {
    return waitForTask(client.healthCheck());
}

TEST(KeyCheckRequests, ClaudeSendsOneTokenTestMessage) {
    FakeHttpServer server;
    server.route("/v1/messages", ScriptedResponse{401, {}, {R"({"error":{"type":"authentication_error"}})"}});
    ClaudeProvider client(config(server.baseUrl()));
    EXPECT_FALSE(runKeyCheck(client));
    const RecordedRequest request = server.requests().value(0);
    EXPECT_EQ(request.target, "/v1/messages");
    EXPECT_EQ(request.header("x-api-key"), kKey.toUtf8());
    EXPECT_EQ(request.header("anthropic-version"), "2023-06-01");
    // Compared as text, which fixes the key order too. One token is the least the service can be
    // asked to write, so a check costs next to nothing.
    EXPECT_EQ(request.body, R"({"model":"test-model","max_tokens":1,"messages":[{"role":"user","content":"test"}]})");
    // Replaces the 401 answer for the same client. The second check has to ask again instead of
    // repeating the first result.
    server.route("/v1/messages", ScriptedResponse{200, {}, {"{}"}});
    EXPECT_TRUE(runKeyCheck(client));
}

TEST(KeyCheckRequests, GptSendsOneTokenTestMessage) {
    FakeHttpServer server;
    // A service that limits the rate has still accepted the key, so the check passes without a
    // 200.
    server.route("/v1/chat/completions", ScriptedResponse{429, {}, {"{}"}});
    GPTProvider client(config(server.baseUrl()));
    EXPECT_TRUE(runKeyCheck(client));
    const RecordedRequest request = server.requests().value(0);
    EXPECT_EQ(request.header("Authorization"), "Bearer " + kKey.toUtf8());
    EXPECT_EQ(request.body,
              R"({"model":"test-model","max_completion_tokens":1,"messages":[{"role":"user","content":"test"}]})");
}

TEST(KeyCheckRequests, GeminiSendsTheKeyInAHeader) {
    FakeHttpServer server;
    // Checks use the plain generateContent path, not the streaming one, and without a query. The
    // reason inside "details" is enough to reject the key; the body has no message and no status
    // text.
    server.route("/v1beta/models/test-model:generateContent",
                 ScriptedResponse{400, {}, {R"({"error":{"details":[{"reason":"API_KEY_INVALID"}]}})"}});
    GeminiProvider client(config(server.baseUrl()));
    EXPECT_FALSE(runKeyCheck(client));
    const RecordedRequest request = server.requests().value(0);
    EXPECT_EQ(request.target, "/v1beta/models/test-model:generateContent");
    EXPECT_EQ(request.header("x-goog-api-key"), kKey.toUtf8());
    EXPECT_EQ(request.body, R"({"contents":[{"parts":[{"text":"test"}]}]})");
}

// A refused connection leaves no status to judge, the same case as claudeNoAnswer in the table.
// The check gives false instead of throwing.
TEST(KeyCheckRequests, NoServerMeansTheKeyDoesNotWork) {
    ClaudeProvider client(config(FakeHttpServer::refusingBaseUrl()));
    EXPECT_FALSE(runKeyCheck(client));
}

// The settings page's test button must come back from a service that
// accepts the connection and never answers.
TEST(KeyCheckRequests, NoAnswerWithinTheTimeOutMeansTheKeyDoesNotWork) {
    FakeHttpServer server;
    server.route("/v1/messages", ScriptedResponse{200, {}, {}, false});
    ClaudeProvider client(config(server.baseUrl()));
    // Shortened so that the test need not sit through the usual time-out.
    client.setKeyCheckTimeout(std::chrono::milliseconds(100));
    EXPECT_EQ(valueWithinGuardTime(client.healthCheck()), false);
    // Giving the result is not enough: the request has to be dropped as well. The server learns of
    // the closed connection through the event loop, hence the wait.
    EXPECT_TRUE(processEventsUntil([&server] { return server.openConnections() == 0; }));
}

TEST(KeyCheckRequests, DroppingTheClientEndsItsCheck) {
    FakeHttpServer server;
    server.route("/v1/chat/completions", ScriptedResponse{200, {}, {}, false});
    // Held by pointer so that it can be destroyed while its check is running.
    auto client = std::make_unique<GPTProvider>(config(server.baseUrl()));
    auto check = client->healthCheck();
    // The check starts when healthCheck is called, before anyone awaits it, so its request arrives
    // here with the task still untouched.
    ASSERT_TRUE(processEventsUntil([&server] { return server.requests().size() == 1; }));
    client.reset();
    // The task outlives its client and must still come to an end, with false. It is moved because
    // a QCoro task cannot be copied.
    EXPECT_EQ(valueWithinGuardTime(std::move(check)), false);
    EXPECT_TRUE(processEventsUntil([&server] { return server.openConnections() == 0; }));
}

}  // namespace
