#include "features/context_building/presentation/context_builder_backend.hpp"

#include <stdexcept>

void BuilderAnswerStream::start() {
    if (start_) {
        std::exchange(start_, nullptr)();
    }
}

void BuilderAnswerStream::cancel() {
    start_ = nullptr;
    if (cancel_) {
        std::exchange(cancel_, nullptr)();
    }
}

// The chat road's holders stand behind this once they are part of the
// application; until then the builder says it is not available.
const Provider<ContextBuilderBackend> contextBuilderBackendProvider{
    "contextBuilderBackendProvider", ProviderLifetime::kept,
    [](Ref&) -> std::shared_ptr<ContextBuilderBackend> {
        throw std::runtime_error("The context builder is not available in this build yet");
    }};
