/*
 * Wraps a single-shot QTimer in a ScheduledAction, so that destroying the handle destroys the
 * timer and with it the pending call.
 */
#include "core/time/scheduler.hpp"

#include <QTimer>

namespace {

class TimerAction : public ScheduledAction {
public:
    TimerAction(std::chrono::milliseconds delay, std::function<void()> action) {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, std::move(action));
        timer_.start(delay);
    }

private:
    QTimer timer_;
};

}  // namespace

std::unique_ptr<ScheduledAction> EventLoopScheduler::runAfter(std::chrono::milliseconds delay,
                                                              std::function<void()> action) {
    // The caller has to keep the returned pointer; dropping it cancels the action.
    return std::make_unique<TimerAction>(delay, std::move(action));
}
