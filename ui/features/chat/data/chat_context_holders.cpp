#include "core/errors/state_error.hpp"
#include "features/chat/presentation/providers/chat_providers.hpp"

const Provider<ChatContext> chatContextProvider{"chatContextProvider", ProviderLifetime::kept,
                                               [](Ref&) -> std::shared_ptr<ChatContext> {
                                                   throw StateError("the context state is not wired yet");
                                               }};
