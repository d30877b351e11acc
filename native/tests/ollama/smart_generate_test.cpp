// Smart generation end to end, against the fake server: what prompt and model
// the server receives for each state of the registry.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <thread>
#include <fstream>

#include <nlohmann/json.hpp>

#include "api/api.hpp"
#include "common/runtime.hpp"
#include "context_router/router.hpp"
#include "bridge/port_stream_sink.hpp"
#include "bridge/wire_writer.hpp"
#include "fake_ollama_server.hpp"
#include "native_library.hpp"
#include "shipped_model.hpp"

namespace quillfen {
namespace {

using testing::Bytes;
using testing::FakeOllamaServer;
using testing::FakeReply;
using testing::FakeUiRuntime;
using testing::NativeLibrary;
using testing::kOllamaPort;

// One piece, "ok", and then the closing line, sent together in one chunk. A generation that
// receives this yields a single item before the stream closes.
const FakeReply kAnswer = FakeReply::stream({"{\"response\":\"ok\",\"done\":false}\n{\"response\":\"\",\"done\":true}\n"});

// Requests are numbered from 0 in the order this server received them. `at` throws when fewer have
// arrived, so a generation that never reached the server fails here instead of reading past the
// end.
nlohmann::json sent_request(FakeOllamaServer& server, size_t index) {
    return nlohmann::json::parse(server.requests().at(index).body);
}

// The arguments are taken by value so that the coroutine frame owns them: the locking test spawns
// this task and carries on while it runs, after the temporaries it passed are gone.
asio::awaitable<std::optional<Status>> smart_task(StreamSink sink, std::string prompt,
                                                  std::optional<std::string> model) {
    co_return co_await api::smart_generate(std::move(sink), std::move(prompt), std::move(model));
}

// Runs a smart generation in this program's own core (whose items go nowhere).
Status smart_generate(std::string prompt, std::optional<std::string> model) {
    return *runtime::block_on(smart_task(bridge::port_stream_sink(1), std::move(prompt), std::move(model)));
}

// In this program's own core no router is ever made, so every call there runs
// without one.
TEST(SmartGenerate, WithoutARouterSendsThePromptAsItIsWithTheDefaultModel) {
    FakeOllamaServer server(kOllamaPort);
    server.on("POST", "/api/generate", kAnswer);

    ::testing::internal::CaptureStdout();
    const Status first = smart_generate("Hi\nthere", std::nullopt);
    // An empty model is not the same as no model: nullopt is replaced by the default name, while
    // the empty string goes to the server as it stands.
    const Status second = smart_generate("Q", std::string());
    const std::string console = ::testing::internal::GetCapturedStdout();

    ASSERT_TRUE(first.ok()) << first.error().to_text();
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(sent_request(server, 0)["prompt"], "Hi\nthere");
    EXPECT_EQ(sent_request(server, 0)["model"], "llama3.2:latest");
    EXPECT_EQ(sent_request(server, 1)["model"], "");
    // Both the assembly summary and its failure warning contain this text, so its absence shows
    // that assembly was not even tried.
    EXPECT_EQ(console.find("[CORE] Smart"), std::string::npos);
}

TEST(SmartGenerate, AFailedStreamIsTheCallsFailure) {
    // No fake server is started here, and in the private network namespace nothing else can be
    // listening on the port, so the connection itself fails.
    const Status outcome = smart_generate("Q", std::nullopt);
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error().message(), "Failed to connect to Ollama");
}

// Drives generation through the library's numbered functions, with arguments and replies as
// encoded bytes. The library has its own core, so a router made there does not show up in this
// program's own core.
class SmartGenerateThroughTheLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so it needs a writable buffer; afterwards
        // `pattern` holds the real path.
        std::string pattern = (std::filesystem::temp_directory_path() / "smart-generate-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        sources_dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(sources_dir_); }

    // Each call gets a fresh reply port, so a reply cannot be mistaken for that of another call.
    // The tests read a first byte of 0 in the reply as success.
    Bytes call(int32_t function, Bytes args) {
        const int64_t reply = ui_.new_port();
        NativeLibrary::get().async(function, reply, args);
        return ui_.next(reply);
    }

    Bytes push_source(const std::string& id, const std::string& content) {
        // The arguments below carry just the id, the label and the directory, so the content
        // reaches the core through this file. The temporary stream is closed at the end of the
        // statement, which puts the whole file on disk before the call.
        std::ofstream(sources_dir_ / id) << nlohmann::json{{"content", content}}.dump();
        wire::Writer args;
        args.text(id);
        args.optional(std::optional<std::string>(id + " label"), [&](const std::string& l) { args.text(l); });
        args.text(sources_dir_.string());
        return call(QUILLFEN_FUNCTION_push_context_update, args.take());
    }

    // Runs a smart generation with no model given; answers its result and items.
    std::pair<Bytes, std::vector<Bytes>> generate(const std::string& prompt) {
        const int64_t items = ui_.new_port();
        wire::Writer args;
        args.text(std::to_string(items));
        args.text(prompt);
        // A false flag stands for the absent model, so no text follows it.
        args.flag(false);
        Bytes result = call(QUILLFEN_FUNCTION_smart_generate, args.take());
        std::vector<Bytes> posted;
        // The message that ends the loop is kept as well, so a one-piece answer gives two entries.
        // Leaving it out would change the count that the tests compare.
        do {
            posted.push_back(ui_.next(items));
        } while (!posted.back().empty() && posted.back() != Bytes{2});
        return {std::move(result), std::move(posted)};
    }

    FakeUiRuntime ui_;
    std::filesystem::path sources_dir_;
};

TEST_F(SmartGenerateThroughTheLibrary, AnEmptyRegistryOrNoEngineLeavesThePromptBare) {
    FakeOllamaServer server(kOllamaPort);
    server.on("POST", "/api/generate", kAnswer);
    wire::Writer init;
    init.i32(5);
    ASSERT_EQ(call(QUILLFEN_FUNCTION_init_context_router, init.take()).at(0), 0);

    ::testing::internal::CaptureStdout();
    // This runs before any source is pushed: with nothing to assemble, the prompt goes out bare
    // and without a warning. The second call has a source but no engine to rank it, so it falls
    // back to the bare prompt and warns.
    const auto [empty_result, empty_items] = generate("What is in my notes?");
    ASSERT_EQ(push_source("notes", "Remember the milk.")[0], 0);
    const auto [bare_result, bare_items] = generate("What else?");
    const std::string console = ::testing::internal::GetCapturedStdout();

    EXPECT_EQ(empty_result, Bytes{0});
    EXPECT_EQ(bare_result, Bytes{0});
    EXPECT_EQ(empty_items.size(), 2u);  // "ok", then the close
    EXPECT_EQ(sent_request(server, 0)["prompt"], "What is in my notes?");
    EXPECT_EQ(sent_request(server, 1)["prompt"], "What else?");
    EXPECT_EQ(sent_request(server, 1)["model"], "llama3.2:latest");
    const std::string warning = "⚠️  [CORE] Smart assembly failed, using raw prompt\n";
    // Finding the warning once and not again after that position proves that exactly one of the
    // two calls printed it.
    const size_t at = console.find(warning);
    ASSERT_NE(at, std::string::npos) << console;
    EXPECT_EQ(console.find(warning, at + 1), std::string::npos) << "only the second call has sources";
}

TEST_F(SmartGenerateThroughTheLibrary, PutsTheMostSimilarSourceFirstInTheSystemPrompt) {
    FakeOllamaServer server(kOllamaPort);
    server.on("POST", "/api/generate", kAnswer);
    wire::Writer engine;
    engine.text(test::shipped_tokenizer_path());
    engine.text(test::shipped_model_path());
    ASSERT_EQ(NativeLibrary::get().sync(QUILLFEN_FUNCTION_init_embedding_engine, engine.take()).at(0), 0);
    wire::Writer init;
    init.i32(5);
    ASSERT_EQ(call(QUILLFEN_FUNCTION_init_context_router, init.take()).at(0), 0);
    const std::string question = "How are build artifacts cached between pipeline stages?";
    // The unrelated source is pushed first, so insertion order alone would put it at the top. The
    // second source repeats the question word for word, which makes it the closest match.
    ASSERT_EQ(push_source("recipes", "Slow-cooked lentil soup with cumin, garlic and lemon.")[0], 0);
    ASSERT_EQ(push_source("answer", question)[0], 0);

    ::testing::internal::CaptureStdout();
    const auto [result, items] = generate(question);
    const std::string console = ::testing::internal::GetCapturedStdout();

    EXPECT_EQ(result, Bytes{0});
    const std::string prompt = sent_request(server, 0)["prompt"];
    EXPECT_EQ(prompt.rfind("<system>\nYou are a helpful AI assistant.\n", 0), 0u) << prompt;
    // The separator after the content shows that another entry follows, so the matching source was
    // put before the other one and did not merely end up alone in the prompt.
    EXPECT_NE(prompt.find("CONTEXT:\n### answer label\n" + question + "\n\n---\n\n"), std::string::npos) << prompt;
    // The 15 is the wrapping around the question: 7 characters for "<user>" and its line feed, 8
    // for the line feed and "</user>".
    EXPECT_EQ(prompt.substr(prompt.size() - question.size() - 15), "<user>\n" + question + "\n</user>");
    EXPECT_NE(console.find("🧠 [CORE] Smart assembly: "), std::string::npos) << console;
    EXPECT_NE(console.find("🎯 [CORE] Selected "), std::string::npos) << console;
}

// Declared last: it makes a router in this program's own core, which the tests
// above run without.
TEST(SmartGenerateLocking, HoldsTheRegistryUntilTheAnswerHasStreamed) {
    FakeOllamaServer server(kOllamaPort);
    server.on("POST", "/api/generate", FakeReply::silence());
    runtime::block_on(api::init_context_router(5));

    auto answer = runtime::spawn(smart_task(bridge::port_stream_sink(1), "Q", std::nullopt));
    // Once the request has reached the server, the generation is past prompt assembly and holds
    // the registry. Spawning the second initialisation earlier could let it take the registry
    // first, and the test would prove nothing.
    ASSERT_TRUE(server.wait_for_requests(1, std::chrono::seconds(10)));
    auto reinit = runtime::spawn(api::init_context_router(3));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (context_router::router_slot().waiting() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    // This has to be read before the silence ends, because the queue empties as soon as the
    // generation finishes.
    const bool queued_behind_the_answer = context_router::router_slot().waiting() == 1;
    // Both tasks depend on this step: the generation waits for the server and the initialisation
    // waits for the generation, so calling `get` first would block.
    server.end_silences();

    EXPECT_TRUE(queued_behind_the_answer);
    // The silence ends without a closing line, so the generation counts as failed; what matters
    // here is that it released the registry and lets `reinit` finish.
    EXPECT_FALSE(answer.get()->ok());
    reinit.get();
}

}  // namespace
}  // namespace quillfen
