/*
 * Each call is recorded first, then onCall runs, then the call may be held, and only then is its
 * answer chosen: the next queued result or failure, or one computed from the router and the call's
 * locks. Because the choice comes after the hold, whatever a test scripts or pushes while a call
 * waits still shapes that call's answer.
 */
#include "recording_context_assembler.hpp"

#include <algorithm>
#include <utility>

#include "recording_router_registry.hpp"

QCoro::Task<ContextAssemblyResult> RecordingContextAssembler::assembleContextWithLocks(
    QString query, QList<SourceLock> locks, std::optional<std::int32_t> maxTokens) {
    calls.append(Call{query, locks, maxTokens});
    if (onCall) {
        onCall();
    }
    // The call is already appended, so the size is its own number: holdCall(2) stops the second
    // call. The initial 0 matches no call.
    if (calls.size() == heldCall_) {
        struct Held {
            RecordingContextAssembler& assembler;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<> caller) { assembler.held_ = caller; }
            void await_resume() const noexcept {}
        };
        co_await Held{*this};
    }
    if (answers_.isEmpty()) {
        co_return fromRouter(locks);
    }
    auto answer = answers_.dequeue();
    if (auto* failure = std::get_if<std::exception_ptr>(&answer)) {
        std::rethrow_exception(*failure);
    }
    co_return std::get<ContextAssemblyResult>(answer);
}

void RecordingContextAssembler::releaseHeld() {
    // The handle is cleared before resuming, so isHolding() is already false while the resumed
    // call runs, and a second release does nothing.
    if (const std::coroutine_handle<> held = std::exchange(held_, nullptr)) {
        held.resume();
    }
}

ContextAssemblyResult assembledContext(const QString& block, const QList<QPair<QString, double>>& labelledWeights,
                                       const QStringList& overflowed) {
    QList<WeightedContextEntryFFI> entries;
    for (const auto& [label, weight] : labelledWeights) {
        // An empty label becomes no label at all; each entry carries the whole block as its text.
        entries.append(WeightedContextEntryFFI{block, label.isEmpty() ? std::nullopt : std::optional(label), weight,
                                               ContextTierFFI::full});
    }
    return ContextAssemblyResult(block, entries, !block.isEmpty(), overflowed);
}

ContextAssemblyResult RecordingContextAssembler::fromRouter(const QList<SourceLock>& locks) const {
    if (!router_) {
        return ContextAssemblyResult{};
    }
    const auto lockOf = [&](const QString& id) -> std::optional<SourceLock> {
        const auto found = std::find_if(locks.begin(), locks.end(), [&](const SourceLock& lock) { return lock.sourceId == id; });
        return found == locks.end() ? std::nullopt : std::optional(*found);
    };
    // A solo counts even if its source is muted or not registered. With sources a, b and c, a solo
    // on b leaves only b; if b is muted as well, nothing is left and the result is marked as
    // having no context.
    const bool anySolo = std::any_of(locks.begin(), locks.end(), [](const SourceLock& lock) { return lock.isSoloed; });
    QStringList blocks;
    QList<WeightedContextEntryFFI> entries;
    for (const QString& id : router_->registered()) {
        const std::optional<SourceLock> lock = lockOf(id);
        if ((lock && lock->isMuted) || (anySolo && !(lock && lock->isSoloed))) {
            continue;
        }
        const QString label = router_->labelOf(id);
        const QString block = QStringLiteral("[%1] %2").arg(label, id);
        blocks.append(block);
        // A lock without a locked relevance weighs the same as no lock, 0.5; a locked 0.9 gives
        // 0.9.
        const double weight = lock && lock->lockedRelevance ? *lock->lockedRelevance : 0.5;
        entries.append(WeightedContextEntryFFI{block, label, weight, ContextTierFFI::full});
    }
    const QString formatted = blocks.join(QStringLiteral("\n\n"));
    return ContextAssemblyResult(formatted, entries, !entries.isEmpty(), {});
}
