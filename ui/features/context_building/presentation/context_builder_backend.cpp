/*
 * Runs an answer stream's callbacks at most once each, and provides the application's builder
 * backend. cancel() also drops a start that has not run, so start() after cancel() does nothing.
 */
#include "features/context_building/presentation/context_builder_backend.hpp"

#include "features/context_building/presentation/chat_road_context_builder.hpp"

void BuilderAnswerStream::start() {
    if (start_) {
        // Emptied before the call, so a callback that comes back into start() finds nothing to
        // run.
        std::exchange(start_, nullptr)();
    }
}

void BuilderAnswerStream::cancel() {
    start_ = nullptr;
    if (cancel_) {
        std::exchange(cancel_, nullptr)();
    }
}

const Provider<ContextBuilderBackend> contextBuilderBackendProvider{
    "contextBuilderBackendProvider", ProviderLifetime::kept, [](Ref& ref) -> std::shared_ptr<ContextBuilderBackend> {
        return std::make_shared<ChatRoadContextBuilder>(ref.container());
    }};
