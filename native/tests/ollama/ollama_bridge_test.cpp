// The three functions called through the real library, as any caller of the
// bridge reaches them: results and stream items as posted messages.

#include <gtest/gtest.h>

#include "bridge/wire_writer.hpp"
#include "fake_ollama_server.hpp"
#include "native_library.hpp"
#include "result_messages.hpp"

namespace quillfen {
namespace {

using testing::Bytes;
using testing::FakeOllamaServer;
using testing::FakeReply;
using testing::FakeUiRuntime;
using testing::NativeLibrary;
using testing::kOllamaPort;

// Packs the arguments of a stream call in the order stream port, model, prompt. The port is a
// number but crosses as decimal text.
Bytes stream_args(int64_t stream_port, const std::string& model, const std::string& prompt) {
    wire::Writer w;
    w.text(std::to_string(stream_port));
    w.text(model);
    w.text(prompt);
    return w.take();
}

TEST(OllamaBridge, AStreamPostsEachPieceThenClosesAndAnswersNothing) {
    FakeOllamaServer server(kOllamaPort);
    // The first network piece holds two JSON lines and must give two items, so items follow the
    // lines and not the pieces. The last line has an empty response and gives no item, only the
    // end of the stream.
    server.on("POST", "/api/generate",
              FakeReply::stream({"{\"response\":\"Hel\",\"done\":false}\n{\"response\":\"lo\",\"done\":false}\n",
                                 "{\"response\":\"\",\"done\":true}\n"}));
    FakeUiRuntime ui;
    const int64_t items = ui.new_port();
    const int64_t reply = ui.new_port();

    NativeLibrary::get().async(QUILLFEN_FUNCTION_ollama_stream, reply, stream_args(items, "m", "p"));

    // Items and reply have ports of their own, so taking the reply first does not disturb the
    // order of the items. A lone 0 is success without a value.
    EXPECT_EQ(ui.next(reply), Bytes{0});
    EXPECT_EQ(ui.next(items), testing::text_result(0, "Hel"));
    EXPECT_EQ(ui.next(items), testing::text_result(0, "lo"));
    // A lone 2 on the item port marks the end of the stream.
    EXPECT_EQ(ui.next(items), Bytes{2});
}

TEST(OllamaBridge, AStreamWhoseReceiverRefusesEndsWithSuccess) {
    FakeOllamaServer server(kOllamaPort);
    server.on("POST", "/api/generate", FakeReply::stream({"{\"response\":\"a\",\"done\":false}\n"}));
    FakeUiRuntime ui;
    const int64_t items = ui.new_port();
    const int64_t reply = ui.new_port();
    // The refusal is set before the call, so that even the first item meets it.
    ui.refuse(items);

    NativeLibrary::get().async(QUILLFEN_FUNCTION_ollama_stream, reply, stream_args(items, "m", "p"));

    // A receiver that no longer listens ends the stream early but is not an error for the caller.
    EXPECT_EQ(ui.next(reply), Bytes{0});
    EXPECT_FALSE(ui.has_message(items));
}

TEST(OllamaBridge, AStreamThatBreaksOffAnswersAnErrorAfterItsItems) {
    FakeOllamaServer server(kOllamaPort);
    server.on("POST", "/api/generate", FakeReply::broken_stream({"{\"response\":\"a\",\"done\":false}\n"}));
    FakeUiRuntime ui;
    const int64_t items = ui.new_port();
    const int64_t reply = ui.new_port();

    NativeLibrary::get().async(QUILLFEN_FUNCTION_ollama_stream, reply, stream_args(items, "m", "p"));

    const Bytes outcome = ui.next(reply);
    ASSERT_FALSE(outcome.empty());
    // The break is reported on the reply port, with a leading 1 for an error. The item port still
    // gets the piece that arrived and then the usual end mark, so a receiver that sees only the
    // items cannot tell a broken stream from a complete one.
    EXPECT_EQ(outcome[0], 1);
    EXPECT_EQ(ui.next(items), testing::text_result(0, "a"));
    EXPECT_EQ(ui.next(items), Bytes{2});
}

TEST(OllamaBridge, TheModelListCrossesAsRecords) {
    FakeOllamaServer server(kOllamaPort);
    server.on("GET", "/api/tags", FakeReply::body(200, R"({"models":[{"name":"a:1","size":258,"digest":"d"}]})"));
    FakeUiRuntime ui;
    const int64_t reply = ui.new_port();

    // The model list takes no arguments, so the argument bytes are empty.
    NativeLibrary::get().async(QUILLFEN_FUNCTION_get_ollama_models, reply, {});

    // The expected bytes come from the bridge's own writer: a 0 for success, then the list of
    // records. The test thus follows the writer's encoding and checks what is sent and in which
    // order.
    wire::Writer expected;
    expected.u8(0);
    expected.list(std::vector<OllamaModel>{{"a:1", 258, "d"}}, [&](const OllamaModel& m) { expected.record(m); });
    EXPECT_EQ(ui.next(reply), expected.take());
}

TEST(OllamaBridge, AFailedConnectionCrossesWithItsCause) {
    FakeUiRuntime ui;
    const int64_t reply = ui.new_port();
    wire::Writer args;
    args.text("m");
    args.text("p");

    NativeLibrary::get().async(QUILLFEN_FUNCTION_ollama_generate, reply, args.take());

    // No server is started, so the port must be free for this to fail. The error crosses as one
    // text with its cause on an indented line, and only the beginning is compared because the
    // cause is the client's wording.
    EXPECT_EQ(testing::result_text(ui.next(reply), 1).rfind("Failed to connect to Ollama\n\nCaused by:\n    ", 0), 0u);
}

}  // namespace
}  // namespace quillfen
