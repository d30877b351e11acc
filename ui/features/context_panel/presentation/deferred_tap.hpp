#pragma once
// Tells single taps from double taps. A gesture handler reports every tap
// with tap(); a tap that a second one follows within the double-tap interval
// makes doubleTapped(), and a tap that none follows makes singleTapped() once
// the interval is over, so a double tap never also counts as a single one.
// The interval runs on the scheduler it is given, so that tests move its
// clock themselves.

#include <QObject>
#include <memory>

#include "core/time/scheduler.hpp"

class DeferredTap : public QObject {
    Q_OBJECT

public:
    explicit DeferredTap(std::shared_ptr<Scheduler> scheduler, QObject* parent = nullptr);

    Q_INVOKABLE void tap();

signals:
    void singleTapped();
    void doubleTapped();

private:
    std::shared_ptr<Scheduler> scheduler_;
    std::unique_ptr<ScheduledAction> pending_;
    bool waiting_ = false;
};
