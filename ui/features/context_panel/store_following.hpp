#pragma once
// Keeps what a feature object shows from the store as new as the store, when
// others may change it too. Each change it hears of is counted; a read goes
// on until no change was counted while it ran, so that what it gives is never
// older than the last change heard of; and any number of changes within one
// event-loop turn ask for one read again, on the next turn.
//   StoreFollowing following{this, [this] { reload(); }};
//   repository->observe([..] { following.countChange(); following.rereadOnNextTurn(); });
//   // A plain function, not a coroutine:
//   QCoro::Task<> readSettled(std::shared_ptr<Listing> into) const {
//       return following.readUntilSettled([repository, into]() -> QCoro::Task<> { *into = co_await repository->list(); });
//   }
//   // In the coroutine that shows what was read:
//   auto read = std::make_shared<Listing>();
//   co_await readSettled(read);
// The read is made in a plain function because GCC 12 destroys a lambda
// written inside a co_await expression twice: its captures would be
// released while the read still holds them.

#include <QCoro/QCoroTask>
#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/utils/once_per_turn.hpp"

class StoreFollowing {
public:
    // reread runs on the owner's thread, and not at all once the owner is gone.
    StoreFollowing(QObject* owner, std::function<void()> reread) : reread_(owner, std::move(reread)) {}

    // A change that a read under way must not miss.
    void countChange() { ++*changes_; }
    // One call of reread on the next turn, however often asked within this one.
    void rereadOnNextTurn() { reread_.request(); }

    // Runs readOnce (which keeps what it read in its caller's state) again
    // and again until no change was counted while it ran; what readOnce
    // throws, the task throws. The task may outlive this object and its
    // owner: it holds the count and readOnce, nothing of theirs.
    QCoro::Task<> readUntilSettled(std::function<QCoro::Task<>()> readOnce) const;

private:
    // Shared with the reads under way.
    std::shared_ptr<std::uint64_t> changes_ = std::make_shared<std::uint64_t>(0);
    OncePerTurn reread_;
};
