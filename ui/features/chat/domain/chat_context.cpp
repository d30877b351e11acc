/*
 * Copies the panel's state, pairing each source with its mix in list order.
 */
#include "features/chat/domain/chat_context.hpp"

SendContext ChatContext::snapshot() const {
    SendContext context{modeText(), isAnonymous(), {}};
    for (const ContextSource& source : sources()) {
        context.entries.append(SendContext::Entry{source, mixOf(source.id)});
    }
    return context;
}
