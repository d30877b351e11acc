/*
 * Reduces the captured entries to the included sources in list order, looking at neither muted nor
 * soloed.
 */
#include "features/chat/domain/send_context.hpp"

QList<ContextSource> SendContext::included() const {
    QList<ContextSource> sources;
    if (anonymous) {
        return sources;
    }
    for (const Entry& entry : entries) {
        if (entry.mix.included) {
            sources.append(entry.source);
        }
    }
    return sources;
}
