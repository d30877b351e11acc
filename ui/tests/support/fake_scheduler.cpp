/*
 * Keeps delayed actions in an ordered map that the scheduler shares with the handles it gives out:
 * destroying a handle cancels its action, and advance runs what is due.
 */
#include "fake_scheduler.hpp"

namespace {

class FakeAction : public ScheduledAction {
public:
    FakeAction(std::weak_ptr<std::map<std::pair<std::int64_t, std::uint64_t>, std::function<void()>>> pending,
               std::pair<std::int64_t, std::uint64_t> key)
        : pending_(std::move(pending)), key_(key) {}
    ~FakeAction() override {
        // Nothing is left to cancel when the scheduler is gone; when the action has already run,
        // the erase finds no entry.
        if (auto pending = pending_.lock()) {
            pending->erase(key_);
        }
    }

private:
    std::weak_ptr<std::map<std::pair<std::int64_t, std::uint64_t>, std::function<void()>>> pending_;
    std::pair<std::int64_t, std::uint64_t> key_;
};

}  // namespace

std::unique_ptr<ScheduledAction> FakeScheduler::runAfter(std::chrono::milliseconds delay,
                                                         std::function<void()> action) {
    const auto key = std::make_pair(now_ + delay.count(), scheduled_++);
    pending_->emplace(key, std::move(action));
    return std::make_unique<FakeAction>(pending_, key);
}

void FakeScheduler::advance(std::chrono::milliseconds by) {
    const std::int64_t until = now_ + by.count();
    // Looks at the front anew each time, as actions may schedule more: in advance(100) from 0, an
    // action at 30 that schedules another after 50 has it run at 80.
    while (!pending_->empty() && pending_->begin()->first.first <= until) {
        auto next = pending_->begin();
        now_ = next->first.first;
        std::function<void()> action = std::move(next->second);
        // Erased before the call, so that the action may destroy its own handle or schedule again.
        pending_->erase(next);
        action();
    }
    now_ = until;
}
