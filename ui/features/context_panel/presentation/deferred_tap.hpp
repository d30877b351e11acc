#pragma once
// Tells single taps from double taps. A gesture handler reports every tap
// with tap(); a tap that a second one follows within the double-tap interval
// makes doubleTapped(), and a tap that none follows makes singleTapped() once
// the interval is over, so a double tap never also counts as a single one.
// The interval runs on the scheduler it is given, so that tests move its
// clock themselves; one that QML makes runs on the application's.

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include "core/presentation/from_application.hpp"
#include "core/time/scheduler.hpp"

class DeferredTap : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit DeferredTap(std::shared_ptr<Scheduler> scheduler, QObject* parent = nullptr);
    explicit DeferredTap(QObject* parent = nullptr) : DeferredTap(FromApplication<Scheduler>::get(), parent) {}

    Q_INVOKABLE void tap();

signals:
    void singleTapped();
    void doubleTapped();

private:
    std::shared_ptr<Scheduler> scheduler_;
    std::unique_ptr<ScheduledAction> pending_;
    bool waiting_ = false;
};
