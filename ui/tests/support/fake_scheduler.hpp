#pragma once
// A scheduler on a clock that only the test moves: advance() runs the
// actions that fall due, in the order of their due time.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>

#include "core/time/scheduler.hpp"

class FakeScheduler : public Scheduler {
public:
    FakeScheduler() : pending_(std::make_shared<Pending>()) {}

    std::unique_ptr<ScheduledAction> runAfter(std::chrono::milliseconds delay, std::function<void()> action) override;

    void advance(std::chrono::milliseconds by);
    int pendingCount() const { return static_cast<int>(pending_->size()); }

private:
    // Keyed by (due time, order of scheduling).
    using Pending = std::map<std::pair<std::int64_t, std::uint64_t>, std::function<void()>>;

    std::shared_ptr<Pending> pending_;
    std::int64_t now_ = 0;
    std::uint64_t scheduled_ = 0;
};
