#include "api/api.hpp"
#include "bridge/runtime.hpp"
#include "ollama/ollama_client.hpp"

namespace quillfen::api {

namespace {

// The HTTP calls block, so they run on the blocking pool, which needs a result
// type that has a default value: the optional gives it one.
template <typename F>
auto with_default(F call) {
    return [call = std::move(call)]() mutable { return std::optional(call()); };
}

}  // namespace

// The work is a named local before it is awaited: g++ 12 mishandles a
// temporary closure inside a co_await expression.

awaitable<Result<std::vector<OllamaModel>>> get_ollama_models() {
    auto work = with_default([] { return ollama::get_ollama_models(); });
    auto outcome = co_await runtime::run_blocking(std::move(work));
    co_return std::move(*outcome);
}

awaitable<Result<std::string>> ollama_generate(std::string model, std::string prompt) {
    auto work = with_default(
        [model = std::move(model), prompt = std::move(prompt)] { return ollama::ollama_generate(model, prompt); });
    auto outcome = co_await runtime::run_blocking(std::move(work));
    co_return std::move(*outcome);
}

awaitable<Status> ollama_stream(StreamSink sink, std::string model, std::string prompt) {
    auto work = with_default([sink = std::move(sink), model = std::move(model), prompt = std::move(prompt)]() mutable {
        // Dropped when the answer ends, so the stream is closed before the call's result is posted.
        const StreamSink items = std::move(sink);
        return ollama::ollama_stream([&items](std::string_view piece) { return items.add(piece); }, model, prompt);
    });
    auto outcome = co_await runtime::run_blocking(std::move(work));
    co_return std::move(*outcome);
}

awaitable<Status> smart_generate(StreamSink, std::string, std::optional<std::string>) {
    co_return not_available("smart_generate");
}

}  // namespace quillfen::api
