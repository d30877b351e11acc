/*
 * Indexes the lock list by source id for lookup during assembly, and tells whether a soloed lock
 * among them restricts the selection.
 */
#include "context_router/lock_map.hpp"

#include <algorithm>

namespace quillfen::context_router {

LockMap build_lock_map(const std::vector<SourceLock>& locks) {
    LockMap map;
    for (const auto& lock : locks) map[lock.sourceId] = {lock.lockedRelevance, lock.isMuted, lock.isSoloed};
    return map;
}

bool solo_mode(const LockMap& locks) {
    return std::any_of(locks.begin(), locks.end(), [](const auto& item) { return item.second.is_soloed; });
}

}  // namespace quillfen::context_router
