#include "features/context_panel/presentation/deferred_tap.hpp"

#include <QGuiApplication>
#include <QStyleHints>
#include <utility>

DeferredTap::DeferredTap(std::shared_ptr<Scheduler> scheduler, QObject* parent)
    : QObject(parent), scheduler_(std::move(scheduler)) {}

void DeferredTap::tap() {
    if (waiting_) {
        waiting_ = false;
        pending_.reset();
        emit doubleTapped();
        return;
    }
    waiting_ = true;
    const std::chrono::milliseconds interval(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    // The spent action stays until the next tap: dropping it here would
    // delete a timer inside its own timeout.
    pending_ = scheduler_->runAfter(interval, [this] {
        waiting_ = false;
        emit singleTapped();
    });
}
