#include "api/api.hpp"
#include "common/runtime.hpp"
#include "ollama/ollama_client.hpp"

namespace quillfen::api {

// Each call runs on the blocking pool; the awaitable of run_blocking is handed
// back as it is, with no coroutine frame of its own around it.

awaitable<Result<std::vector<OllamaModel>>> get_ollama_models() {
    auto call = [] { return ollama::get_ollama_models(); };
    return runtime::run_blocking(std::move(call));
}

awaitable<Result<std::string>> ollama_generate(std::string model, std::string prompt) {
    auto call = [model = std::move(model), prompt = std::move(prompt)] {
        return ollama::ollama_generate(model, prompt);
    };
    return runtime::run_blocking(std::move(call));
}

awaitable<Status> ollama_stream(StreamSink sink, std::string model, std::string prompt) {
    auto call = [sink = std::move(sink), model = std::move(model), prompt = std::move(prompt)]() mutable {
        // Dropped when the answer ends, so the stream is closed before the call's result is posted.
        const StreamSink items = std::move(sink);
        return ollama::ollama_stream([&items](std::string_view piece) { return items.add(piece); }, model, prompt);
    };
    return runtime::run_blocking(std::move(call));
}

}  // namespace quillfen::api
