/*
 * Checks how get_ollama_models turns the answer of GET /api/tags into models and how it reports
 * failure. A fake server on the shared port gives the reply, set before the call. A bad status
 * gives a single line of text, an unreadable body gives a decoding error with its cause, and a
 * failed connection gives the client's own message with no wrapper around it.
 */
#include <gtest/gtest.h>

#include "fake_ollama_server.hpp"
#include "ollama/ollama_client.hpp"

namespace quillfen::ollama {
namespace {

using testing::FakeOllamaServer;
using testing::FakeReply;
using testing::kOllamaPort;

TEST(ModelList, AnswersTheModelsInTheServersOrderSkippingUnlistedKeys) {
    FakeOllamaServer server(kOllamaPort);
    server.on("GET", "/api/tags",
              FakeReply::body(200, R"({"models":[
                  {"name":"llama3.2:latest","size":2019393189,"digest":"a80c4f17","details":{"family":"llama"}},
                  {"name":"qwen2.5:0.5b","size":18446744073709551615,"digest":"d3b4"}]})"));

    auto models = get_ollama_models();

    ASSERT_TRUE(models.ok()) << models.error().to_text();
    // The second size is 2^64 - 1, the largest unsigned 64-bit value; passing it through a signed
    // or floating-point type would change it. Keys that the model has no field for, such as
    // details, are skipped.
    EXPECT_EQ(*models, (std::vector<OllamaModel>{{"llama3.2:latest", 2019393189, "a80c4f17"},
                                                 {"qwen2.5:0.5b", 18446744073709551615ull, "d3b4"}}));
    EXPECT_EQ(server.requests().at(0).method, "GET");
}

TEST(ModelList, NamesAFailedStatusByItsStandardReasonPhrase) {
    // 599 has no standard reason phrase, so its text ends at the number, without a trailing space.
    for (const auto& [status, text] : std::vector<std::pair<int, std::string>>{
             {404, "Failed to list models: 404 Not Found"},
             {500, "Failed to list models: 500 Internal Server Error"},
             {599, "Failed to list models: 599"}}) {
        FakeOllamaServer server(kOllamaPort);
        server.on("GET", "/api/tags", FakeReply::body(status, R"({"error":"whatever"})"));
        auto models = get_ollama_models();
        ASSERT_FALSE(models.ok());
        EXPECT_EQ(models.error().to_text(), text);
    }
}

TEST(ModelList, FailsTheWholeListWhenAnyEntryCannotBeRead) {
    // In order: a second entry without its digest, a digest given twice, a size that is
    // fractional, negative or a string, models as an object, text after the JSON, no models key,
    // and an empty body. In the first case the good entry "a" is not returned either.
    const std::vector<std::string> bodies = {
        R"({"models":[{"name":"a","size":1,"digest":"x"},{"name":"b","size":2}]})",
        R"({"models":[{"name":"a","size":1,"digest":"x","digest":"y"}]})",
        R"({"models":[{"name":"a","size":1.5,"digest":"x"}]})",
        R"({"models":[{"name":"a","size":-1,"digest":"x"}]})",
        R"({"models":[{"name":"a","size":"1","digest":"x"}]})",
        R"({"models":{}})",
        R"({"models":[]} trailing)",
        R"({"other":[]})",
        "",
    };
    for (const auto& body : bodies) {
        FakeOllamaServer server(kOllamaPort);
        server.on("GET", "/api/tags", FakeReply::body(200, body));
        auto models = get_ollama_models();
        ASSERT_FALSE(models.ok()) << body;
        EXPECT_EQ(models.error().message(), "error decoding response body") << body;
        // The fixed message comes first and the reason the body was refused second.
        EXPECT_EQ(models.error().chain().size(), 2u) << body;
    }
}

TEST(ModelList, ABodyThatBreaksOffIsADecodingError) {
    FakeOllamaServer server(kOllamaPort);
    // The reply starts and then stops, so the failure belongs to the body and is not reported as a
    // failed connection.
    server.on("GET", "/api/tags",
              FakeReply{.pieces = {R"({"models":[)"}, .ending = FakeReply::Ending::close_mid_body});
    auto models = get_ollama_models();
    ASSERT_FALSE(models.ok());
    EXPECT_EQ(models.error().message(), "error decoding response body");
}

TEST(ModelList, WithoutAServerFailsWithTheClientsOwnError) {
    auto models = get_ollama_models();
    ASSERT_FALSE(models.ok());
    // There is one entry only, where ollama_generate puts its own message on top and has two. A
    // caller that shows the first message therefore sees the client's wording here.
    EXPECT_EQ(models.error().chain().size(), 1u);
    EXPECT_NE(models.error().message().find("onnect"), std::string::npos) << models.error().message();
}

TEST(ModelList, AnEmptyListIsNoModelInstalled) {
    FakeOllamaServer server(kOllamaPort);
    server.on("GET", "/api/tags", FakeReply::body(200, R"({"models":[]})"));
    auto models = get_ollama_models();
    ASSERT_TRUE(models.ok());
    // An empty list is a success, while the missing models key in the table above is an error.
    EXPECT_TRUE(models->empty());
}

}  // namespace
}  // namespace quillfen::ollama
