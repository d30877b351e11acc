#include "bridge/dispatcher.hpp"

#include <charconv>
#include <string>

#include "api/api.hpp"
#include "bridge/encode.hpp"
#include "quillfen_native.h"

namespace quillfen::bridge {

namespace {

enum class Mode { none, async, sync };

struct FunctionInfo {
    const char* name;
    Mode mode;
};

constexpr Mode ASYNC = Mode::async;
constexpr Mode SYNC = Mode::sync;

constexpr FunctionInfo kFunctions[QUILLFEN_FUNCTION_COUNT + 1] = {
    {"", Mode::none},
#define QUILLFEN_FUNCTION_INFO(number, name, mode, args, value) {#name, mode},
    QUILLFEN_FUNCTIONS(QUILLFEN_FUNCTION_INFO)
#undef QUILLFEN_FUNCTION_INFO
};

Mode mode_of(int32_t function) {
    return function >= 1 && function <= QUILLFEN_FUNCTION_COUNT ? kFunctions[function].mode : Mode::none;
}

template <auto Function, typename... Args>
asio::awaitable<Message> call_async(Args... args) {
    co_return message_for(co_await Function(std::move(args)...));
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
    return r.list([&r] { return r.mcp_source(); });
}

// A stream's port travels as a text holding a signed decimal 64-bit integer.
// The sink is made only once all arguments decoded, so a malformed call
// posts nothing on the stream's port.
int64_t stream_port(wire::Reader& r) {
    const std::string text = r.text();
    int64_t port = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        throw wire::DecodeError("stream port is not a decimal 64-bit integer: \"" + text + "\"");
    }
    return port;
}

}  // namespace

bool is_async_function(int32_t function) { return mode_of(function) == Mode::async; }
bool is_sync_function(int32_t function) { return mode_of(function) == Mode::sync; }
const char* function_name(int32_t function) {
    return mode_of(function) == Mode::none ? "unknown" : kFunctions[function].name;
}

asio::awaitable<Message> decode_async_call(int32_t function, wire::Reader& r) {
    switch (function) {
        case 1: {
            auto query = optional_text(r);
            auto max_tokens = optional_i32(r);
            r.finish();
            return call_async<api::assemble_context_from_router>(std::move(query), max_tokens);
        }
        case 2: {
            auto query = optional_text(r);
            auto max_tokens = optional_i32(r);
            auto locks = r.list([&r] { return r.source_lock(); });
            r.finish();
            return call_async<api::assemble_context_with_locks>(std::move(query), max_tokens, std::move(locks));
        }
        case 4:
            r.finish();
            return call_async<api::clear_context>();
        case 6:
            r.finish();
            return call_async<api::get_context_size>();
        case 7:
            r.finish();
            return call_async<api::get_ollama_models>();
        case 8: {
            const int32_t max_entries = r.i32();
            r.finish();
            return call_async<api::init_context_router>(max_entries);
        }
        case 15: {
            auto model = r.text();
            auto prompt = r.text();
            r.finish();
            return call_async<api::ollama_generate>(std::move(model), std::move(prompt));
        }
        case 16: {
            const int64_t port = stream_port(r);
            auto model = r.text();
            auto prompt = r.text();
            r.finish();
            return call_async<api::ollama_stream>(StreamSink(port), std::move(model), std::move(prompt));
        }
        case 17: {
            auto source_id = r.text();
            auto label = optional_text(r);
            auto sources_dir = r.text();
            r.finish();
            return call_async<api::push_context_update>(std::move(source_id), std::move(label),
                                                        std::move(sources_dir));
        }
        case 18: {
            const int64_t port = stream_port(r);
            auto prompt = r.text();
            auto model = optional_text(r);
            r.finish();
            return call_async<api::smart_generate>(StreamSink(port), std::move(prompt), std::move(model));
        }
        default:
            throw std::logic_error("not an asynchronous function: " + std::to_string(function));
    }
}

std::function<Message()> decode_sync_call(int32_t function, wire::Reader& r) {
    switch (function) {
        case 3: {
            auto texts = text_list(r);
            auto path = r.text();
            auto max_length = optional_u64(r);
            r.finish();
            return [=] { return message_for(api::batch_tokenize(texts, path, max_length)); };
        }
        case 5: {
            auto text = r.text();
            r.finish();
            return [=] { return message_for(api::embed_text_native(text)); };
        }
        case 9: {
            auto tokenizer_path = r.text();
            auto model_path = r.text();
            r.finish();
            return [=] { return message_for(api::init_embedding_engine(tokenizer_path, model_path)); };
        }
        case 10: {
            auto path = r.text();
            r.finish();
            return [=] { return message_for(api::init_tokenizer(path)); };
        }
        case 11:
            r.finish();
            return [] { return message_for(api::is_embedding_engine_initialized()); };
        case 12: {
            auto requests = text_list(r);
            auto sources = mcp_sources(r);
            r.finish();
            return [=] { return message_for(api::mcp_batch_requests(requests, sources)); };
        }
        case 13: {
            auto request = r.text();
            auto sources = mcp_sources(r);
            r.finish();
            return [=] { return message_for(api::mcp_handle_request(request, sources)); };
        }
        case 14:
            r.finish();
            return [] { return message_for(api::mcp_init()); };
        case 19: {
            auto text = r.text();
            auto path = r.text();
            auto max_length = optional_u64(r);
            r.finish();
            return [=] { return message_for(api::tokenize_text(text, path, max_length)); };
        }
        default:
            throw std::logic_error("not a synchronous function: " + std::to_string(function));
    }
}

}  // namespace quillfen::bridge
