/*
 * Runs the key tester against a local fake server, which an environment variable puts in place of
 * the real OpenAI address. A key counts as working or not by the service's answer, while a blank
 * key fails with an exception before anything is sent.
 */
#include <gtest/gtest.h>

#include "fake_http_server.hpp"
#include "features/models/api_key_tester.hpp"
#include "wait_for_task.hpp"

namespace {

class ApiKeyTesterTest : public ::testing::Test {
protected:
    // The tester member is built before SetUp runs, so this works only if the variable is read
    // later than in the tester's constructor.
    void SetUp() override { qputenv("BREVANTIS_OPENAI_BASE_URL", server.baseUrl().toUtf8()); }
    void TearDown() override { qunsetenv("BREVANTIS_OPENAI_BASE_URL"); }

    FakeHttpServer server;
    ApiKeyTester tester;
};

TEST_F(ApiKeyTesterTest, AsksTheChatEndpointOnceWithTheTrimmedKey) {
    server.route("/v1/chat/completions", {200, {{"Content-Type", "application/json"}}, {R"({"choices":[]})"}});

    EXPECT_TRUE(waitForTask(tester.test(ModelService::gpt, "  sk-good \n")));

    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].target, "/v1/chat/completions");
    EXPECT_EQ(server.requests()[0].header("Authorization"), "Bearer sk-good");
    EXPECT_TRUE(server.requests()[0].body.contains(R"("model":"gpt-4o")"));
}

TEST_F(ApiKeyTesterTest, RefusedKeyIsNotWorking) {
    server.route("/v1/chat/completions",
                 {401, {{"Content-Type", "application/json"}}, {R"({"error":{"code":"invalid_api_key"}})"}});

    EXPECT_FALSE(waitForTask(tester.test(ModelService::gpt, "sk-bad")));
}

TEST_F(ApiKeyTesterTest, KeyOfBlanksIsRefusedBeforeAnyRequest) {
    // A blank key throws; it does not give false, which stands for a key the service refused.
    EXPECT_ANY_THROW(waitForTask(tester.test(ModelService::gpt, "   ")));
    EXPECT_TRUE(server.requests().isEmpty());
}

}  // namespace
