// Smart generation: the prompt with the registered sources most similar to it
// in front, streamed from the local model server.

#include "api/api.hpp"
#include "common/console.hpp"
#include "context_router/router.hpp"
#include "smart_generation/smart_selection.hpp"

namespace quillfen::api {

namespace {

constexpr const char* kDefaultModel = "llama3.2:latest";

// From the emptiness check on: the prompt to send, the bare one when the
// registry is empty or the similarity assembly yields nothing.
awaitable<std::string> run_pipeline(const context_router::ContextRouter& router, std::string prompt) {
    if (co_await router.context_size() == 0) co_return prompt;
    auto assembled = co_await router.assemble_context_with_similarity(prompt);
    if (!assembled || assembled->entries.empty()) {
        console::warning("Smart assembly failed, using raw prompt");
        co_return prompt;
    }
    const auto selection = smart_generation::select_for_prompt(std::move(assembled->entries));
    co_return smart_generation::smart_prompt(selection.entries, prompt);
}

}  // namespace

awaitable<Status> smart_generate(StreamSink sink, std::string prompt, std::optional<std::string> model) {
    std::string chosen_model = model.value_or(kDefaultModel);
    auto slot = co_await context_router::router_slot().read();
    if (!slot->has_value()) {
        slot.release();
        co_return co_await ollama_stream(std::move(sink), std::move(chosen_model), std::move(prompt));
    }
    // The read lock on the registry stays held until the answer has streamed.
    std::string final_prompt = co_await run_pipeline(**slot, std::move(prompt));
    co_return co_await ollama_stream(std::move(sink), std::move(chosen_model), std::move(final_prompt));
}

}  // namespace quillfen::api
