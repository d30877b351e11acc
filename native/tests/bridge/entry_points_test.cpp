// Drives the exported entry points of the real shared library the way the UI
// runtime does.

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "bridge/wire_writer.hpp"
#include "native_library.hpp"
#include "result_messages.hpp"
#include "quillfen_api_hash.h"
#include "quillfen_native.h"

namespace quillfen {
namespace {

using testing::Bytes;
using testing::FakeUiRuntime;
using testing::NativeLibrary;

// Encodes one string the way the library expects a text argument. Encoded arguments are plain
// bytes, so several of them are passed by appending one after the other.
Bytes text(const std::string& s) {
    wire::Writer w;
    w.text(s);
    return w.take();
}

// The tests compare this with the empty string: a non-empty text means the call answered with the
// panic status and a message.
std::string panic_text(const Bytes& message) { return testing::result_text(message, QUILLFEN_RESULT_PANIC); }

const NativeLibrary& lib() { return NativeLibrary::get(); }

TEST(EntryPoints, ApiHashIsTheOneBuiltFromThePublicHeader) { EXPECT_EQ(lib().api_hash(), QUILLFEN_API_HASH); }

TEST(EntryPoints, BuffersAreZeroFilledAndKeepTheirContentWhenResized) {
    // The block is filled with 0xAB before it grows, so that kept bytes (0xAB) and newly added
    // ones (0) can be told apart. Each resize may move the block, so the returned pointer has to
    // replace the old one.
    uint8_t* block = lib().buffer_new(8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(block[i], 0);
    std::memset(block, 0xAB, 8);
    block = lib().buffer_resize(block, 8, 32);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(block[i], 0xAB);
    for (int i = 8; i < 32; ++i) EXPECT_EQ(block[i], 0);
    block = lib().buffer_resize(block, 32, 4);
    EXPECT_EQ(block[3], 0xAB);
    // Ownership passes to the call entry, which frees it.
    const quillfen_sync_result result = lib().call_sync(QUILLFEN_FUNCTION_mcp_init, block, 4, 0);
    // The block was passed with capacity 4 but data length 0, so its 0xAB bytes are not read as
    // arguments. Byte 0 of an answer is the status, and 0 means success. The answer belongs to the
    // caller, who gives it back with the length it came with.
    EXPECT_EQ(result.data[0], 0);
    lib().free_sync_result(result.data, result.length);
}

TEST(EntryPoints, SyncCallAnswersItsValue) {
    EXPECT_EQ(lib().sync(QUILLFEN_FUNCTION_mcp_init, {}), testing::text_result(0, "MCP server initialized"));
    // The two bytes are the status 0 and the bool false.
    EXPECT_EQ(lib().sync(QUILLFEN_FUNCTION_is_embedding_engine_initialized, {}), (Bytes{0, 0}));
}

TEST(EntryPoints, MalformedArgumentsAnswerAPanicAndRunNothing) {
    FakeUiRuntime ui;
    // mcp_init takes no arguments, so a single left-over byte already makes the call malformed.
    EXPECT_NE(panic_text(lib().sync(QUILLFEN_FUNCTION_mcp_init, {0})), "");

    // One byte more than clear_context takes: the registry is never touched.
    const int64_t port = ui.new_port();
    lib().async(QUILLFEN_FUNCTION_clear_context, port, {0});
    EXPECT_NE(panic_text(ui.next(port)), "");

    // A batch_tokenize whose list count promises far more than the data holds.
    EXPECT_NE(panic_text(lib().sync(QUILLFEN_FUNCTION_batch_tokenize, {0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0})), "");
    // Text that is not UTF-8.
    const int64_t bad_text = ui.new_port();
    // The byte 0xFF cannot occur anywhere in UTF-8, so one of them is enough to spoil the text.
    lib().async(QUILLFEN_FUNCTION_assemble_context_with_locks, bad_text, {1, 1, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0});
    EXPECT_NE(panic_text(ui.next(bad_text)), "");
}

TEST(EntryPoints, DataLengthBeyondTheCapacityIsMalformed) {
    FakeUiRuntime ui;
    const int64_t port = ui.new_port();
    uint8_t* buffer = lib().buffer_new(4);
    // call_async takes capacity and data length separately, which allows a length of 8 for a
    // buffer of 4 bytes. The length has to be refused before any argument is read, or the read
    // would run past the block.
    lib().call_async(QUILLFEN_FUNCTION_init_context_router, port, buffer, 4, 8);
    EXPECT_NE(panic_text(ui.next(port)), "");
    const int64_t negative = ui.new_port();
    // get_context_size needs no arguments, so the length of -1 is the only thing that can cause
    // this panic.
    lib().call_async(QUILLFEN_FUNCTION_get_context_size, negative, lib().buffer_new(0), 0, -1);
    EXPECT_NE(panic_text(ui.next(negative)), "");
}

TEST(EntryPoints, StreamPortMustBeASignedDecimalInteger) {
    FakeUiRuntime ui;
    // In turn: a sign without digits, no number, an empty text, trailing characters, and a value
    // above the int64 maximum of 9223372036854775807.
    for (const std::string port_text : {"+", "abc", "", "12x", "99999999999999999999"}) {
        const int64_t reply = ui.new_port();
        Bytes args = text(port_text);
        // The remaining texts are well formed, so that only the port text can be at fault.
        for (const char* s : {"llama3.2", "hello"}) {
            const Bytes t = text(s);
            args.insert(args.end(), t.begin(), t.end());
        }
        lib().async(QUILLFEN_FUNCTION_ollama_stream, reply, args);
        EXPECT_NE(panic_text(ui.next(reply)), "") << port_text;
    }
    // A valid port text with a malformed rest: the sink is never made, so no
    // stream-closed message appears on its port.
    const int64_t reply = ui.new_port();
    lib().async(QUILLFEN_FUNCTION_smart_generate, reply, text("4242"));
    // Waiting for the panic first matters: before the call has been answered, an empty port 4242
    // would prove nothing.
    EXPECT_NE(panic_text(ui.next(reply)), "");
    EXPECT_FALSE(ui.has_message(4242));
}

TEST(EntryPoints, AsyncResultsArriveOnTheirOwnPorts) {
    FakeUiRuntime ui;
    const int64_t init = ui.new_port();
    // The bytes 3, 0, 0, 0 are the number 3 as a little-endian 32-bit integer, which comes back in
    // the message as "max 3 entries".
    lib().async(QUILLFEN_FUNCTION_init_context_router, init, {3, 0, 0, 0});
    EXPECT_EQ(ui.next(init), testing::text_result(0, "Context Router initialized (max 3 entries)"));

    std::set<int64_t> ports;
    // All sixteen calls are started before the first answer is awaited, so that they can overlap.
    // Each answer is the status 0 followed by four zero bytes for a size of 0.
    for (int i = 0; i < 16; ++i) {
        const int64_t port = ui.new_port();
        ports.insert(port);
        lib().async(QUILLFEN_FUNCTION_get_context_size, port, {});
    }
    for (int64_t port : ports) EXPECT_EQ(ui.next(port), (Bytes{0, 0, 0, 0, 0}));
}

TEST(EntryPoints, RefusedPostIsDroppedAndLaterCallsGoOn) {
    FakeUiRuntime ui;
    const int64_t refused = ui.new_port();
    // The refused call goes first, so the accepted one shows that a failed post does not stop
    // later calls.
    ui.refuse(refused);
    lib().async(QUILLFEN_FUNCTION_get_context_size, refused, {});
    const int64_t accepted = ui.new_port();
    lib().async(QUILLFEN_FUNCTION_get_context_size, accepted, {});
    EXPECT_EQ(ui.next(accepted).at(0), 0);
    // The two calls may answer in either order.
    ui.await_refusal(refused);
    EXPECT_FALSE(ui.has_message(refused));
}

TEST(EntryPoints, RuntimeTableNeedsMajorVersionTwoAndBindsThePostFunction) {
    FakeUiRuntime ui;
    // Static, because a lambda that becomes a plain function pointer cannot capture, and atomic,
    // because the post may come from another thread than the one waiting below.
    static std::atomic<int> posts{0};
    auto counting_post = [](int64_t, quillfen_message* m) {
        ++posts;
        // Whoever accepts a message also has to release it, so the finalizer runs before true is
        // returned.
        m->finalizer(nullptr, m->peer);
        return true;
    };
    // The table is a list of name and function pairs that ends at a null name. The unrelated entry
    // in front shows that the post function is found by name, not by position.
    const quillfen_runtime_function functions[] = {
        {"unrelated", nullptr},
        {QUILLFEN_RUNTIME_POST_MESSAGE, reinterpret_cast<void (*)(void)>(+counting_post)},
        {nullptr, nullptr}};
    const quillfen_runtime_api old_api{1, 0, functions};
    EXPECT_EQ(lib().init_runtime_api(&old_api), -1);
    const quillfen_runtime_api api{2, 0, functions};
    EXPECT_EQ(lib().init_runtime_api(&api), 0);
    // Port 1 was not handed out by the fake runtime. That does not matter here, since the counting
    // function ignores the port.
    lib().async(QUILLFEN_FUNCTION_get_context_size, 1, {});
    while (posts.load() == 0) std::this_thread::yield();
    EXPECT_EQ(posts.load(), 1);
}

TEST(EntryPoints, AfterTheLastShutdownCallbackResultsVanish) {
    FakeUiRuntime ui;
    // Two callbacks are taken, so running one of them must leave results flowing; they stop only
    // after the second.
    quillfen_shutdown_fn first = lib().shutdown_callback();
    quillfen_shutdown_fn second = lib().shutdown_callback();
    first();
    const int64_t still_open = ui.new_port();
    lib().async(QUILLFEN_FUNCTION_get_context_size, still_open, {});
    EXPECT_EQ(ui.next(still_open).at(0), 0);
    second();
    // Now the post function accepts and discards everything: a sync round trip
    // still works, and nothing reaches the fake runtime.
    const size_t before = ui.released_count();
    const int64_t gone = ui.new_port();
    lib().async(QUILLFEN_FUNCTION_get_context_size, gone, {});
    EXPECT_EQ(lib().sync(QUILLFEN_FUNCTION_is_embedding_engine_initialized, {}).size(), 2u);
    EXPECT_FALSE(ui.has_message(gone));
    EXPECT_EQ(ui.released_count(), before);
}

using EntryPointsDeathTest = ::testing::Test;

TEST(EntryPointsDeathTest, AnEntryEndsTheProcessForFunctionsItDoesNotServe) {
    // This style runs the test binary again for each expected death instead of continuing in a
    // forked copy, which suits a process that may have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(lib().async(QUILLFEN_FUNCTION_batch_tokenize, 1, {}), "not served by bridge_call_async");
    EXPECT_DEATH(lib().sync(QUILLFEN_FUNCTION_assemble_context_with_locks, {}), "not served by bridge_call_sync");
    // Numbers that name no function end the process as well: 0 is tried on the sync entry and one
    // past the count on the async entry.
    EXPECT_DEATH(lib().sync(0, {}), "not served");
    EXPECT_DEATH(lib().async(QUILLFEN_FUNCTION_COUNT + 1, 1, {}), "not served");
}

TEST(EntryPointsDeathTest, NegativeBufferLengthsEndTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(lib().buffer_new(-1), "negative length");
    // The inner buffer_new runs in the child process too, and its length is valid, so the message
    // can only come from the resize.
    EXPECT_DEATH(lib().buffer_resize(lib().buffer_new(4), 4, -4), "negative length");
}

}  // namespace
}  // namespace quillfen
