#pragma once
// Delayed actions on the event loop. Holders take their timers from a
// Scheduler so that tests can run them on a clock of their own.

#include <chrono>
#include <functional>
#include <memory>

// A pending action; destroying it cancels the action if it has not run.
class ScheduledAction {
public:
    virtual ~ScheduledAction() = default;
};

class Scheduler {
public:
    virtual ~Scheduler() = default;

    // Runs action once, on the event loop, after delay.
    virtual std::unique_ptr<ScheduledAction> runAfter(std::chrono::milliseconds delay,
                                                      std::function<void()> action) = 0;
};

// The application's scheduler: Qt timers on the event loop.
class EventLoopScheduler : public Scheduler {
public:
    std::unique_ptr<ScheduledAction> runAfter(std::chrono::milliseconds delay,
                                              std::function<void()> action) override;
};
