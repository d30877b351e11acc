#pragma once
// The user's mixer settings of one lock-aware assembly, by source id.

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "api/records.hpp"

namespace quillfen::context_router {

struct LockSettings {
    std::optional<float> locked_relevance;
    bool is_muted = false;
    bool is_soloed = false;
};

using LockMap = std::unordered_map<std::string, LockSettings>;

// Later locks with the same source id replace earlier ones.
LockMap build_lock_map(const std::vector<SourceLock>& locks);

// Solo mode is on when any lock is soloed, registered or not.
bool solo_mode(const LockMap& locks);

}  // namespace quillfen::context_router
