#pragma once
// The process-wide embedding engine slot (embedding_engine_slot): an optional engine
// behind a blocking lock that breaks ("poisons") when a holder is interrupted by
// an internal failure, after which every attempt to take it fails.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.hpp"

namespace quillfen::embedding {

// Turns a text into a unit-length sentence embedding. The real engine is the
// tokenizer plus the ONNX model; tests may install a fake behind the same slot.
class EmbeddingEngine {
public:
    virtual ~EmbeddingEngine() = default;
    virtual Result<std::vector<float>> embed(std::string_view text) const = 0;
};

inline Result<std::vector<float>> embed(const EmbeddingEngine& engine, std::string_view text) {
    return engine.embed(text);
}

inline constexpr const char* kPoisonedLock = "poisoned lock: another task failed inside";

class EngineSlot;

// Holding the slot's lock. If it is destroyed while an exception unwinds the
// holder, the lock is marked broken.
class EngineLock {
public:
    EngineLock(EngineLock&&) noexcept;
    EngineLock& operator=(EngineLock&&) = delete;
    ~EngineLock();

    const EmbeddingEngine* engine() const;
    void replace(std::unique_ptr<EmbeddingEngine> engine);

private:
    friend class EngineSlot;
    explicit EngineLock(EngineSlot& slot);
    EngineSlot* slot_;
    std::unique_lock<std::mutex> lock_;
    int uncaught_at_start_;
};

class EngineSlot {
public:
    // Blocks until the lock is free; fails with kPoisonedLock when it is broken.
    Result<EngineLock> lock();
    bool is_poisoned() const;

private:
    friend class EngineLock;
    mutable std::mutex mutex_;
    bool poisoned_ = false;  // written only while mutex_ is held
    std::unique_ptr<EmbeddingEngine> engine_;
};

// The process-wide slot, created empty on first use.
EngineSlot& embedding_engine_slot();

}  // namespace quillfen::embedding
