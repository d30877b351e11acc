/*
 * Chains the turns of a key: each waits on the latch that the turn taken just before it opens on
 * destruction, and the first waits on one already open.
 */
#include "core/state/turns_by_key.hpp"

TurnsByKey::Turn::Turn(TurnsByKey& turns, QString key, std::shared_ptr<OnceLatch> previousEnded)
    : turns_(&turns),
      key_(std::move(key)),
      previousEnded_(std::move(previousEnded)),
      ended_(std::make_shared<OnceLatch>()) {}

TurnsByKey::Turn::~Turn() {
    if (!ended_) {
        return;
    }
    const auto latest = turns_->latestEnded_.constFind(key_);
    // If A ends after B was taken, the entry is B's latch and must stay for the next take().
    if (latest != turns_->latestEnded_.constEnd() && *latest == ended_) {
        turns_->latestEnded_.erase(latest);
    }
    // Resumes the next turn's operation, if it waits, before this returns.
    ended_->open();
}

TurnsByKey::Turn TurnsByKey::take(const QString& key) {
    std::shared_ptr<OnceLatch> previousEnded = latestEnded_.value(key);
    if (!previousEnded) {
        previousEnded = std::make_shared<OnceLatch>();
        previousEnded->open();
    }
    Turn turn(*this, key, std::move(previousEnded));
    latestEnded_.insert(key, turn.ended_);
    return turn;
}
