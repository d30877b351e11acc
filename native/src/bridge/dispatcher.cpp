/*
 * Turns a function number and its encoded arguments into a call that is ready to run. The number
 * selects a slot in a compile-time table, the slot's decoder reads the arguments in wire order,
 * and the values are moved into a closure that calls the API function and encodes its result as a
 * message. Decoding finishes before the closure exists, so malformed arguments never reach an API
 * function. The table is generated from the public header, and static assertions hold its numbers,
 * names and modes to the decoders below.
 */
#include "bridge/dispatcher.hpp"

#include <charconv>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "api/api.hpp"
#include "bridge/encode.hpp"
#include "bridge/port_stream_sink.hpp"
#include "quillfen_native.h"

namespace quillfen::bridge {

namespace {

// The arguments are taken by value so that they live in the coroutine's frame. References into the
// closure could dangle if the closure were destroyed while the coroutine is suspended.
template <auto Function, typename... Args>
asio::awaitable<Message> run_async(Args... args) {
    co_return message_for(co_await Function(std::move(args)...));
}

// The arguments wait in the call until it runs; a call runs once, so they are
// moved on rather than copied (a text may be megabytes long).
template <auto Function, typename... Args>
AsyncCall call_async(Args... args) {
    // The closure is mutable because moving the captured values out changes them. Running it only
    // creates the coroutine: an asio awaitable does not start its body until it is awaited or
    // spawned.
    return [... args = std::move(args)]() mutable { return run_async<Function>(std::move(args)...); };
}
template <auto Function, typename... Args>
SyncCall call_sync(Args... args) {
    // Here the API function runs to its end, and its result is encoded, before the closure
    // returns.
    return [... args = std::move(args)]() mutable { return message_for(Function(std::move(args)...)); };
}

std::optional<std::string> optional_text(wire::Reader& r) {
    return r.optional([&r] { return r.text(); });
}
std::optional<int32_t> optional_i32(wire::Reader& r) {
    return r.optional([&r] { return r.i32(); });
}
std::optional<uint64_t> optional_u64(wire::Reader& r) {
    return r.optional([&r] { return r.u64(); });
}
std::vector<std::string> text_list(wire::Reader& r) {
    return r.list([&r] { return r.text(); });
}
std::vector<MCPContextSource> mcp_sources(wire::Reader& r) {
    return r.value<std::vector<MCPContextSource>>();
}

// A stream's port travels as a text holding a signed decimal 64-bit integer.
// The sink is made only once all arguments decoded, so a malformed call
// posts nothing on the stream's port.
int64_t stream_port(wire::Reader& r) {
    const std::string text = r.text();
    int64_t port = 0;
    // Reads without regard to locale and accepts neither leading spaces nor a plus sign.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    // An error covers text with no number and values out of range, such as 9223372036854775808.
    // The end check catches trailing characters: "12x" parses as 12 but stops at the x.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        throw wire::DecodeError("stream port is not a decimal 64-bit integer: \"" + text + "\"");
    }
    return port;
}

// One decoder per function, named after it; each checks that the argument
// data was consumed exactly.

AsyncCall decode_assemble_context_from_router(wire::Reader& r) {
    // Each argument is read in a statement of its own because C++ does not fix the order in which
    // a call's arguments are evaluated. Reads placed inside the call could consume the wire data
    // in the wrong order. The same holds for the other decoders with several arguments.
    auto query = optional_text(r);
    auto max_tokens = optional_i32(r);
    r.finish();
    return call_async<api::assemble_context_from_router>(std::move(query), max_tokens);
}

AsyncCall decode_assemble_context_with_locks(wire::Reader& r) {
    auto query = optional_text(r);
    auto max_tokens = optional_i32(r);
    auto locks = r.value<std::vector<SourceLock>>();
    r.finish();
    return call_async<api::assemble_context_with_locks>(std::move(query), max_tokens, std::move(locks));
}

SyncCall decode_batch_tokenize(wire::Reader& r) {
    auto texts = text_list(r);
    auto path = r.text();
    auto max_length = optional_u64(r);
    r.finish();
    return call_sync<api::batch_tokenize>(std::move(texts), std::move(path), max_length);
}

AsyncCall decode_clear_context(wire::Reader& r) {
    // Even a function without arguments goes through this check, so surplus bytes are not ignored.
    r.finish();
    return call_async<api::clear_context>();
}

SyncCall decode_embed_text_native(wire::Reader& r) {
    auto text = r.text();
    r.finish();
    return call_sync<api::embed_text_native>(std::move(text));
}

AsyncCall decode_get_context_size(wire::Reader& r) {
    r.finish();
    return call_async<api::get_context_size>();
}

AsyncCall decode_get_ollama_models(wire::Reader& r) {
    r.finish();
    return call_async<api::get_ollama_models>();
}

AsyncCall decode_init_context_router(wire::Reader& r) {
    const int32_t max_entries = r.i32();
    r.finish();
    return call_async<api::init_context_router>(max_entries);
}

SyncCall decode_init_embedding_engine(wire::Reader& r) {
    // The order of the two paths comes from the record's own field list, not from the order of
    // reads here.
    auto files = r.record<api::EmbeddingModelFiles>();
    r.finish();
    return call_sync<api::init_embedding_engine>(std::move(files));
}

SyncCall decode_init_tokenizer(wire::Reader& r) {
    auto path = r.text();
    r.finish();
    return call_sync<api::init_tokenizer>(std::move(path));
}

SyncCall decode_is_embedding_engine_initialized(wire::Reader& r) {
    r.finish();
    return call_sync<api::is_embedding_engine_initialized>();
}

SyncCall decode_mcp_batch_requests(wire::Reader& r) {
    auto requests = text_list(r);
    auto sources = mcp_sources(r);
    r.finish();
    return call_sync<api::mcp_batch_requests>(std::move(requests), std::move(sources));
}

SyncCall decode_mcp_handle_request(wire::Reader& r) {
    auto request = r.text();
    auto sources = mcp_sources(r);
    r.finish();
    return call_sync<api::mcp_handle_request>(std::move(request), std::move(sources));
}

SyncCall decode_mcp_init(wire::Reader& r) {
    r.finish();
    return call_sync<api::mcp_init>();
}

AsyncCall decode_ollama_generate(wire::Reader& r) {
    auto model = r.text();
    auto prompt = r.text();
    r.finish();
    return call_async<api::ollama_generate>(std::move(model), std::move(prompt));
}

AsyncCall decode_ollama_stream(wire::Reader& r) {
    const int64_t port = stream_port(r);
    auto model = r.text();
    auto prompt = r.text();
    r.finish();
    // The sink is moved into the call, so a call dropped without being run also drops the sink,
    // which closes the stream.
    return call_async<api::ollama_stream>(port_stream_sink(port), std::move(model), std::move(prompt));
}

AsyncCall decode_push_context_update(wire::Reader& r) {
    auto source_id = r.text();
    auto label = optional_text(r);
    auto sources_dir = r.text();
    r.finish();
    return call_async<api::push_context_update>(std::move(source_id), std::move(label), std::move(sources_dir));
}

AsyncCall decode_smart_generate(wire::Reader& r) {
    const int64_t port = stream_port(r);
    // The prompt comes before the model here and the model is optional, unlike in
    // decode_ollama_stream. Both signatures follow the header's argument text.
    auto prompt = r.text();
    auto model = optional_text(r);
    r.finish();
    return call_async<api::smart_generate>(port_stream_sink(port), std::move(prompt), std::move(model));
}

SyncCall decode_tokenize_text(wire::Reader& r) {
    auto text = r.text();
    auto path = r.text();
    auto max_length = optional_u64(r);
    r.finish();
    return call_sync<api::tokenize_text>(std::move(text), std::move(path), max_length);
}

// The dispatch table, made from the header's table: slot n holds function n.
enum class Mode { none, async, sync };

// In a real function's slot exactly one decoder pointer is set, the one that fits its mode. Slot 0
// has neither.
struct FunctionInfo {
    int32_t number;
    const char* name;
    Mode mode;
    AsyncCall (*decode_async)(wire::Reader&);
    SyncCall (*decode_sync)(wire::Reader&);
};

// These constants carry the exact words of the header's mode column, so the macro's mode argument
// compiles as a value of Mode.
constexpr Mode ASYNC = Mode::async;
constexpr Mode SYNC = Mode::sync;

// Chooses the pointer to fill from the decoder's return type, without calling it. The mode is
// stored as the header gives it, not derived from the decoder, which is what allows the two to be
// checked against each other later.
template <auto Decode>
constexpr FunctionInfo function_info(int32_t number, const char* name, Mode mode) {
    if constexpr (std::is_same_v<decltype(Decode(std::declval<wire::Reader&>())), SyncCall>) {
        return {number, name, mode, nullptr, Decode};
    } else {
        return {number, name, mode, Decode, nullptr};
    }
}

// The filler in slot 0 lets a function number index the table directly, hence 19 + 1 slots. A
// function added to the header without a matching decode_ function here does not compile.
constexpr FunctionInfo kFunctions[QUILLFEN_FUNCTION_COUNT + 1] = {
    {0, "", Mode::none, nullptr, nullptr},
#define QUILLFEN_FUNCTION_INFO(number, name, mode, args, value) \
    function_info<&decode_##name>(QUILLFEN_FUNCTION_##name, #name, mode),
    QUILLFEN_FUNCTIONS(QUILLFEN_FUNCTION_INFO)
#undef QUILLFEN_FUNCTION_INFO
};

// A strict comparison usable in constant expressions, by unsigned byte value. Equal names give
// false, so a repeated name fails the alphabetical check. A prefix sorts first, because its
// terminating zero is the smaller byte.
constexpr bool name_before(const char* a, const char* b) {
    // If b ends first, its zero differs from a's character and the loop stops, so neither string
    // is read past its end.
    for (; *a != '\0' && *a == *b; ++a, ++b) {
    }
    return static_cast<unsigned char>(*a) < static_cast<unsigned char>(*b);
}

// Rows follow the header's order while numbers come from its first column, so swapping rows 2 and
// 3 would put number 3 in slot 2 and fail.
constexpr bool table_is_numbered_in_order() {
    for (int32_t n = 1; n <= QUILLFEN_FUNCTION_COUNT; ++n) {
        if (kFunctions[n].number != n) return false;
    }
    return true;
}

constexpr bool names_are_alphabetical() {
    // Starts at 2 because each name is compared with the one before it, and slot 0 holds only the
    // empty filler.
    for (int32_t n = 2; n <= QUILLFEN_FUNCTION_COUNT; ++n) {
        if (!name_before(kFunctions[n - 1].name, kFunctions[n].name)) return false;
    }
    return true;
}

constexpr bool modes_match_decoders() {
    for (int32_t n = 1; n <= QUILLFEN_FUNCTION_COUNT; ++n) {
        const FunctionInfo& f = kFunctions[n];
        // Each comparison works both ways: the right pointer has to be present and the other one
        // absent.
        if ((f.mode == Mode::async) != (f.decode_async != nullptr)) return false;
        if ((f.mode == Mode::sync) != (f.decode_sync != nullptr)) return false;
    }
    return true;
}

static_assert(table_is_numbered_in_order(), "function numbers must run 1, 2, ... with no gap or repeat");
static_assert(names_are_alphabetical(), "function numbers are the positions of the names in alphabetical order");
static_assert(modes_match_decoders(), "a function's mode must match what its decoder returns");

// The range is tested before the table is indexed, so 0, negative numbers and 20 give none. The
// public functions below rely on this for their own lookups.
Mode mode_of(int32_t function) {
    return function >= 1 && function <= QUILLFEN_FUNCTION_COUNT ? kFunctions[function].mode : Mode::none;
}

}  // namespace

bool is_async_function(int32_t function) { return mode_of(function) == Mode::async; }
bool is_sync_function(int32_t function) { return mode_of(function) == Mode::sync; }
// Gives a usable string for every number, so callers can put it in a message without checking the
// number first.
const char* function_name(int32_t function) {
    return mode_of(function) == Mode::none ? "unknown" : kFunctions[function].name;
}

// Asking for the wrong kind is a logic_error, distinct from the DecodeError for a bad stream port.
// Number 5, for instance, is synchronous: its decode_async is null, and without this check the
// call below would go through a null pointer.
AsyncCall decode_async_call(int32_t function, wire::Reader& r) {
    if (!is_async_function(function)) {
        throw std::logic_error("not an asynchronous function: " + std::to_string(function));
    }
    return kFunctions[function].decode_async(r);
}

// The mirror image for synchronous functions. An unknown number is refused here too, since its
// mode is none.
SyncCall decode_sync_call(int32_t function, wire::Reader& r) {
    if (!is_sync_function(function)) {
        throw std::logic_error("not a synchronous function: " + std::to_string(function));
    }
    return kFunctions[function].decode_sync(r);
}

}  // namespace quillfen::bridge
