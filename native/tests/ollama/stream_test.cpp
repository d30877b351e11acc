/*
 * Checks how ollama_stream turns a streamed response body into items for a sink, and which endings
 * count as success or failure. Most tests go through `stream_from`, which starts a fake server on
 * the fixed port, collects what the sink accepts and returns it with the outcome. A whole answer
 * needs its closing line; items handed over before a failure are kept. As the port is fixed, two
 * servers must not be alive at once.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <mutex>

#include "fake_ollama_server.hpp"
#include "ollama/ollama_client.hpp"

namespace quillfen::ollama {
namespace {

using testing::FakeOllamaServer;
using testing::FakeReply;
using testing::pieces_of;
using testing::kOllamaPort;

// Outcome and items are kept side by side because a failed stream may already have handed on part
// of the answer.
struct Streamed {
    Status outcome;
    std::vector<std::string> items;
};

// Streams an answer from a server that sends `reply`; the sink takes at most
// `accepted` items and refuses the rest.
Streamed stream_from(const FakeReply& reply, size_t accepted = SIZE_MAX) {
    // The server lives until this function returns, which frees the port for the next call. A test
    // that has its own server running cannot use this helper.
    FakeOllamaServer server(kOllamaPort);
    server.on("POST", "/api/generate", reply);
    std::vector<std::string> items;
    auto sink = [&](std::string_view item) {
        // The check comes before the item is stored, so a refused item never shows up in the
        // result; returning false tells the stream to stop.
        if (items.size() >= accepted) return false;
        items.emplace_back(item);
        return true;
    };
    Status outcome = ollama_stream(sink, "m", "p");
    return {std::move(outcome), std::move(items)};
}

// Three pieces, one of them empty, with two- and four-byte characters, and a
// closing line whose text is not part of the answer.
const std::string kBody = "{\"response\":\"Hé\",\"done\":false}\n"
                          "{\"response\":\"\",\"done\":false}\n"
                          "{\"response\":\"🙂 ok\",\"done\":false,\"context\":[1,2]}\n"
                          "{\"response\":\"dropped\",\"done\":true}\n";
// The empty piece is an item of its own, while the text on the closing line is not.
const std::vector<std::string> kItems = {"Hé", "", "🙂 ok"};

TEST(Stream, PostsTheRequestWithStreamTrue) {
    FakeOllamaServer server(kOllamaPort);
    server.on("POST", "/api/generate", FakeReply::stream({kBody}));
    ASSERT_TRUE(ollama_stream([](std::string_view) { return true; }, "llama3.2:latest", "hi").ok());
    // The body is compared as text, so key order and number formatting count too.
    EXPECT_EQ(server.requests().at(0).body,
              R"({"model":"llama3.2:latest","prompt":"hi","stream":true,)"
              R"("options":{"temperature":0.7,"num_predict":1024}})");
}

TEST(Stream, GivesTheSameItemsWhereverTheBodyIsSplitEvenInsideACharacter) {
    // Size 1 cuts through both multi-byte characters and every line; the largest size sends the
    // body whole. Each round starts and stops its own server.
    for (size_t size = 1; size <= kBody.size(); ++size) {
        const Streamed streamed = stream_from(FakeReply::stream(pieces_of(kBody, size)));
        ASSERT_TRUE(streamed.outcome.ok()) << "pieces of " << size << ": " << streamed.outcome.error().to_text();
        ASSERT_EQ(streamed.items, kItems) << "pieces of " << size;
    }
}

TEST(Stream, EachPieceIsHandedOnAsSoonAsItsLineHasArrived) {
    FakeOllamaServer server(kOllamaPort);
    // The body stops in the middle of the second line and is held open there, so the first item
    // can come only from a client that does not wait for the end.
    FakeReply reply = FakeReply::stream({"{\"response\":\"first\",\"done\":false}\n{\"resp"});
    reply.ending = FakeReply::Ending::pause_then_end;
    server.on("POST", "/api/generate", reply);
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::string> items;
    auto sink = [&](std::string_view item) {
        std::lock_guard lock(mutex);
        items.emplace_back(item);
        arrived.notify_all();
        return true;
    };

    // The stream runs on another thread, because it cannot return before the silence is ended
    // below. The mutex guards `items` between the two threads.
    auto call = std::async(std::launch::async, [&] { return ollama_stream(sink, "m", "p"); });
    bool first_before_end = false;
    {
        std::unique_lock lock(mutex);
        // The predicate covers an item that arrived before the wait began. The lock is released at
        // the end of this block, since the sink needs it for any further item.
        first_before_end = arrived.wait_for(lock, std::chrono::seconds(10), [&] { return !items.empty(); });
    }
    // This comes before `get`, which would otherwise wait for a body that never ends. The
    // expectations are checked after that, so the thread is finished by then.
    server.end_silences();
    const Status outcome = call.get();

    EXPECT_TRUE(first_before_end) << "the first piece waited for the rest of the body";
    ASSERT_FALSE(outcome.ok()) << "the body ended without its closing line";
    EXPECT_EQ(items, std::vector<std::string>{"first"});
}

TEST(Stream, SkipsLinesThatAreNotAnswerPiecesAndAcceptsCarriageReturns) {
    // Skipped without failing the stream are an empty line, an array, a number as response, a
    // missing response, text that is not JSON, and a line with the key "done" twice, which is why
    // "b" is absent.
    const Streamed streamed = stream_from(FakeReply::stream({
        "\n",
        "[1,2]\n{\"response\":\"a\",\"done\":false}\r\n",
        "{\"response\":1,\"done\":false}\n{\"done\":false}\nnot json\n",
        "{\"response\":\"b\",\"done\":false,\"done\":false}\n",
        "{\"response\":\"c\",\"done\":false}\n",
        "{\"response\":\"\",\"done\":true}\n",
    }));
    ASSERT_TRUE(streamed.outcome.ok()) << streamed.outcome.error().to_text();
    EXPECT_EQ(streamed.items, (std::vector<std::string>{"a", "c"}));
}

TEST(Stream, InvalidBytesInALineBecomeReplacementCharacters) {
    const Streamed streamed =
        stream_from(FakeReply::stream({"{\"response\":\"x\xFFy\xE2\x82z\",\"done\":false}\n{\"response\":\"\",\"done\":true}\n"}));
    ASSERT_TRUE(streamed.outcome.ok());
    // The lone FF becomes one replacement character, and the unfinished sequence E2 82 becomes one
    // as well, not one per byte. The letters around them survive.
    EXPECT_EQ(streamed.items, (std::vector<std::string>{"x\xEF\xBF\xBDy\xEF\xBF\xBDz"}));
}

TEST(Stream, ALastLineWithoutLineFeedIsTaken) {
    const std::string first = "{\"response\":\"a\",\"done\":false}\n";
    // The closing line lacks its line feed here. If the leftover text were dropped when the body
    // ends, this whole answer would look unfinished, and the error below would be lost.
    const Streamed piece =
        stream_from(FakeReply::stream({first + "{\"response\":\"b\",\"done\":false}\n{\"response\":\"\",\"done\":true}"}));
    ASSERT_TRUE(piece.outcome.ok()) << piece.outcome.error().to_text();
    EXPECT_EQ(piece.items, (std::vector<std::string>{"a", "b"}));

    const Streamed error = stream_from(FakeReply::stream({first + "{\"error\":\"out of memory\"}"}));
    ASSERT_FALSE(error.outcome.ok());
    EXPECT_EQ(error.outcome.error().to_text(), "Ollama stream error: out of memory");
    EXPECT_EQ(error.items, (std::vector<std::string>{"a"}));
}

TEST(Stream, ALineLongerThanTheLimitEndsTheStreamAsAFailure) {
    std::vector<std::string> pieces = {"{\"response\":\"a\",\"done\":false}\n"};
    const std::string mebibyte(size_t{1} << 20, 'x');
    // The limit of 16777216 bytes is 16 MiB, so sixteen pieces without a line feed would just
    // reach it and the seventeenth goes over.
    for (int k = 0; k < 17; ++k) pieces.push_back(mebibyte);
    const Streamed streamed = stream_from(FakeReply::stream(pieces));
    ASSERT_FALSE(streamed.outcome.ok());
    EXPECT_EQ(streamed.outcome.error().to_text(), "Ollama stream line is longer than 16777216 bytes");
    EXPECT_EQ(streamed.items, (std::vector<std::string>{"a"}));
}

TEST(Stream, AnErrorFromTheServerEndsTheStreamAsAFailureKeepingWhatWasSent) {
    const Streamed streamed = stream_from(FakeReply::stream(
        {"{\"response\":\"a\",\"done\":false}\n{\"error\":\"model runner crashed\"}\n{\"response\":\"b\",\"done\":false}\n"}));
    ASSERT_FALSE(streamed.outcome.ok());
    EXPECT_EQ(streamed.outcome.error().to_text(), "Ollama stream error: model runner crashed");
    // The valid line after the error is not handed on, even though it arrived in the same chunk.
    EXPECT_EQ(streamed.items, (std::vector<std::string>{"a"}));
}

TEST(Stream, ABodyThatBreaksOffIsAFailureKeepingWhatWasSent) {
    const Streamed streamed = stream_from(
        FakeReply::broken_stream({"{\"response\":\"a\",\"done\":false}\n{\"response\":\"b\",\"done\":false}\n{\"resp"}));
    ASSERT_FALSE(streamed.outcome.ok());
    EXPECT_EQ(streamed.outcome.error().message(), "Ollama stream broke off");
    // The chain holds the message itself and one underlying cause.
    EXPECT_EQ(streamed.outcome.error().chain().size(), 2u);
    EXPECT_EQ(streamed.items, (std::vector<std::string>{"a", "b"}));
}

// A server, or a proxy before it, may close the body cleanly half-way; only
// the closing line says the answer is whole.
TEST(Stream, ABodyThatEndsWithoutTheClosingLineIsAnUnfinishedAnswer) {
    const Streamed streamed = stream_from(
        FakeReply::stream({"{\"response\":\"a\",\"done\":false}\n{\"response\":\"b\",\"done\":false}\n"}));
    ASSERT_FALSE(streamed.outcome.ok());
    EXPECT_EQ(streamed.outcome.error().message(), "Ollama stream broke off");
    EXPECT_EQ(streamed.outcome.error().chain().back(), "The answer ended before the service finished it");
    EXPECT_EQ(streamed.items, (std::vector<std::string>{"a", "b"}));
}

TEST(Stream, AReceiverThatGoesAwayEndsTheStreamQuietly) {
    // The sink takes "Hé" and refuses the empty piece after it. That is a success, although the
    // closing line was never reached.
    const Streamed streamed = stream_from(FakeReply::stream({kBody}), 1);
    ASSERT_TRUE(streamed.outcome.ok());
    EXPECT_EQ(streamed.items, (std::vector<std::string>{"Hé"}));
}

TEST(Stream, AFailedStatusOrNoServerFailsBeforeAnyItem) {
    // The body looks like a valid answer piece, so an empty item list shows that the status is
    // checked before the body is read as an answer.
    Streamed streamed = stream_from(FakeReply::body(404, "{\"response\":\"a\",\"done\":false}\n"));
    ASSERT_FALSE(streamed.outcome.ok());
    EXPECT_EQ(streamed.outcome.error().to_text(), "Ollama API Error: 404 Not Found");
    EXPECT_TRUE(streamed.items.empty());

    // The server inside `stream_from` is gone by now, so nothing listens on the port.
    const Status unreachable = ollama_stream([](std::string_view) { return true; }, "m", "p");
    ASSERT_FALSE(unreachable.ok());
    EXPECT_EQ(unreachable.error().message(), "Failed to connect to Ollama");
}

}  // namespace
}  // namespace quillfen::ollama
