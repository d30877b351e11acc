/*
 * Guards the engine with a mutex and a flag that outlasts the holder who set it.
 */
#include "embedding/engine_slot.hpp"

#include <exception>

namespace quillfen::embedding {

// The count is kept so that a lock taken during an unwinding already under way, say at 1, breaks
// only if the count rises to 2.
EngineLock::EngineLock(EngineSlot& slot)
    : slot_(&slot), lock_(slot.mutex_), uncaught_at_start_(std::uncaught_exceptions()) {}

EngineLock::EngineLock(EngineLock&& other) noexcept
    : slot_(other.slot_), lock_(std::move(other.lock_)), uncaught_at_start_(other.uncaught_at_start_) {
    // The moved-from lock must not mark the slot in its destructor.
    other.slot_ = nullptr;
}

EngineLock::~EngineLock() {
    // The flag is written before the lock member is destroyed, so the mutex is still held.
    if (slot_ && lock_.owns_lock() && std::uncaught_exceptions() > uncaught_at_start_) slot_->poisoned_ = true;
}

const EmbeddingEngine* EngineLock::engine() const { return slot_->engine_.get(); }

void EngineLock::replace(std::unique_ptr<EmbeddingEngine> engine) { slot_->engine_ = std::move(engine); }

Result<EngineLock> EngineSlot::lock() {
    EngineLock held(*this);
    if (poisoned_) return Error(kPoisonedLock);
    return held;
}

bool EngineSlot::is_poisoned() const {
    std::lock_guard guard(mutex_);
    return poisoned_;
}

EngineSlot& embedding_engine_slot() {
    static EngineSlot* slot = new EngineSlot();  // lives until the process ends
    return *slot;
}

}  // namespace quillfen::embedding
