/*
 * Repeats a read until the change count is the same before and after it.
 */
#include "features/context_panel/store_following.hpp"

namespace {

QCoro::Task<> readWhileChangesLand(std::function<QCoro::Task<>()> readOnce,
                                   std::shared_ptr<const std::uint64_t> changes) {
    std::uint64_t seen = 0;
    do {
        // Noted before the read starts, so a change that lands during it forces another round.
        seen = *changes;
        co_await readOnce();
    } while (*changes != seen);
}

}  // namespace

QCoro::Task<> StoreFollowing::readUntilSettled(std::function<QCoro::Task<>()> readOnce) const {
    return readWhileChangesLand(std::move(readOnce), changes_);
}
