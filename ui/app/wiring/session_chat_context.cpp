/*
 * Passes the chat's questions and the assembly's results on to the context session and keeps no
 * state of its own, so an answer is the session's at the moment of the call.
 */
#include "app/wiring/session_chat_context.hpp"

QString SessionChatContext::modeText() const { return toString(mode()); }

bool SessionChatContext::isAnonymous() const { return mode() == ContextMode::anonymous; }

QList<ContextSource> SessionChatContext::sources() const { return session_->sourceList()->sources(); }

SourceMix SessionChatContext::mixOf(const QString& sourceId) const {
    const MixerSettings& mixer = session_->mixer()->settings();
    const double* locked = mixer.lockedRelevance.find(sourceId);
    // An unlocked source has no entry, so find gives null and the mix an empty optional; a source
    // locked at 0.0 still gives a value of 0.0.
    return SourceMix{mixer.isIncluded(sourceId), locked ? std::optional<double>(*locked) : std::nullopt,
                     mixer.isMuted(sourceId), mixer.isSoloed(sourceId)};
}

void SessionChatContext::updateWeights(const QList<QPair<QString, double>>& weights) {
    ContextWeights map;
    for (const auto& [id, weight] : weights) {
        map.set(id, weight);
    }
    session_->showWeights(std::move(map));
}

void SessionChatContext::updateOverflowed(const QStringList& sourceIds) { session_->showOverflowed(sourceIds); }

ContextMode SessionChatContext::mode() const { return session_->contextMode()->mode(); }
