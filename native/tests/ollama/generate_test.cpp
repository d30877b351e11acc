/*
 * Runs ollama_generate against a fake server on one fixed port and checks the request sent and the
 * text or error that comes back. A test starts the server, sets its reply with on, makes the call,
 * and then looks at the answer and at the recorded requests. Failures fall into three groups: a
 * bad status, a body that cannot be parsed and a failed connection, the last two with a cause
 * attached. As the port is shared, these tests must not run side by side, and the one without a
 * server needs the port free.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <future>

#include "fake_ollama_server.hpp"
#include "ollama/ollama_client.hpp"

namespace quillfen::ollama {
namespace {

using testing::FakeOllamaServer;
using testing::FakeReply;
using testing::kOllamaPort;

TEST(Generate, PostsTheRequestWithItsKeysInOrderAndAnswersTheResponseText) {
    FakeOllamaServer server(kOllamaPort);
    server.on("POST", "/api/generate",
              FakeReply::body(200, R"({"model":"m","response":"Bonjour, ça va?","done":true,"eval_count":7})"));

    auto answer = ollama_generate("mistral:7b", "Say \"hi\"\nin French");

    ASSERT_TRUE(answer.ok()) << answer.error().to_text();
    // Only the response text is handed on; the other keys of the reply, such as eval_count, do not
    // disturb the parsing.
    EXPECT_EQ(*answer, "Bonjour, ça va?");
    const auto request = server.requests().at(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.headers.at("content-type"), "application/json");
    // The keys are not sorted, so the body must be written in this order. The quote and the line
    // break of the prompt appear here in their escaped JSON form.
    EXPECT_EQ(request.body,
              R"({"model":"mistral:7b","prompt":"Say \"hi\"\nin French","stream":false,)"
              R"("options":{"temperature":0.7,"num_predict":1024}})");
}

TEST(Generate, ALargePromptIsSentAtOnceWithoutWaitingForAContinue) {
    FakeOllamaServer server(kOllamaPort);
    server.on("POST", "/api/generate", FakeReply::body(200, R"({"response":"ok","done":true})"));
    const std::string prompt(100000, 'p');

    auto answer = ollama_generate("m", prompt);

    ASSERT_TRUE(answer.ok()) << answer.error().to_text();
    const auto request = server.requests().at(0);
    // With an Expect: 100-continue header, which some HTTP clients add to large posts, the body
    // would be held back until the server agreed to take it.
    EXPECT_EQ(request.headers.count("expect"), 0u);
    EXPECT_NE(request.body.find(prompt), std::string::npos);
}

TEST(Generate, AFailedStatusIsReportedWithoutReadingTheBody) {
    for (const auto& [status, text] : std::vector<std::pair<int, std::string>>{
             {404, "Ollama API Error: 404 Not Found"},
             {500, "Ollama API Error: 500 Internal Server Error"},
             {503, "Ollama API Error: 503 Service Unavailable"}}) {
        // The server lives for one round, so it is gone before the next round needs the same port.
        FakeOllamaServer server(kOllamaPort);
        server.on("POST", "/api/generate", FakeReply::body(status, R"({"error":"model 'x' not found"})"));
        auto answer = ollama_generate("x", "p");
        ASSERT_FALSE(answer.ok());
        // The whole error text is compared, so neither the server's own error message nor a cause
        // may be added to it.
        EXPECT_EQ(answer.error().to_text(), text);
    }
}

TEST(Generate, ARedirectIsNotFollowed) {
    FakeOllamaServer server(kOllamaPort);
    FakeReply redirect = FakeReply::body(302, "");
    redirect.headers = {"Location: http://127.0.0.1:11434/elsewhere"};
    server.on("POST", "/api/generate", redirect);
    // A good reply waits at the target, so a client that followed the redirect would succeed with
    // "followed" and not fail with 302.
    server.on("POST", "/elsewhere", FakeReply::body(200, R"({"response":"followed","done":true})"));

    auto answer = ollama_generate("m", "p");

    ASSERT_FALSE(answer.ok());
    EXPECT_EQ(answer.error().to_text(), "Ollama API Error: 302 Found");
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST(Generate, ProxySettingsOfTheEnvironmentAreIgnored) {
    FakeOllamaServer server(kOllamaPort);
    server.on("POST", "/api/generate", FakeReply::body(200, R"({"response":"direct","done":true})"));
    ::setenv("http_proxy", "http://127.0.0.1:9", 1);
    ::setenv("ALL_PROXY", "http://127.0.0.1:9", 1);

    // A client that obeyed either variable would go to port 9 and not reach the fake server. Both
    // are removed right after the call and before the assertion that may leave the test, so that
    // later tests do not inherit them.
    auto answer = ollama_generate("m", "p");

    ::unsetenv("http_proxy");
    ::unsetenv("ALL_PROXY");
    ASSERT_TRUE(answer.ok()) << answer.error().to_text();
    EXPECT_EQ(*answer, "direct");
}

TEST(Generate, ABodyThatCannotBeReadOrParsedFailsWithTheCause) {
    // In order: no JSON at all, done missing, done as a string, response given twice, and a
    // connection closed in the middle of the body. All of them must end in the same message.
    const std::vector<FakeReply> replies = {
        FakeReply::body(200, "not json"),
        FakeReply::body(200, R"({"response":"x"})"),
        FakeReply::body(200, R"({"response":"x","done":"true"})"),
        FakeReply::body(200, R"({"response":"x","response":"y","done":true})"),
        FakeReply{.pieces = {R"({"response":"cut o)"}, .ending = FakeReply::Ending::close_mid_body},
    };
    for (const auto& reply : replies) {
        FakeOllamaServer server(kOllamaPort);
        server.on("POST", "/api/generate", reply);
        auto answer = ollama_generate("m", "p");
        ASSERT_FALSE(answer.ok()) << reply.pieces.at(0);
        EXPECT_EQ(answer.error().message(), "Failed to parse Ollama response");
        // The chain holds the message and one cause below it.
        EXPECT_EQ(answer.error().chain().size(), 2u) << answer.error().to_text();
    }
}

TEST(Generate, WithoutAServerFailsToConnectAndNamesTheCause) {
    auto answer = ollama_generate("m", "p");
    ASSERT_FALSE(answer.ok());
    EXPECT_EQ(answer.error().message(), "Failed to connect to Ollama");
    ASSERT_EQ(answer.error().chain().size(), 2u);
    // The search leaves out the first letter so that both "Connect" and "connect" match.
    EXPECT_NE(answer.error().chain()[1].find("onnect"), std::string::npos) << answer.error().chain()[1];
}

TEST(Generate, AServerThatNeverAnswersKeepsTheCallWaitingUntilItHangsUp) {
    FakeOllamaServer server(kOllamaPort);
    server.on("POST", "/api/generate", FakeReply::silence());

    // The call blocks, so it runs on a thread of its own while the test watches it.
    auto call = std::async(std::launch::async, [] { return ollama_generate("m", "p"); });
    // The request must have arrived before the clock starts, so that the 200 ms measure the wait
    // for an answer and not the connecting.
    ASSERT_TRUE(server.wait_for_requests(1, std::chrono::seconds(10)));
    EXPECT_EQ(call.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    // This has to come before call.get(), which would otherwise wait for an answer that is never
    // sent.
    server.end_silences();

    auto answer = call.get();
    ASSERT_FALSE(answer.ok());
    // A server that hangs up without answering is reported like one that could not be reached.
    EXPECT_EQ(answer.error().message(), "Failed to connect to Ollama");
}

}  // namespace
}  // namespace quillfen::ollama
