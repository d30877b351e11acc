/*
 * Sleeps between events instead of polling; the guard timer's timeout also wakes the loop when
 * nothing else happens.
 */
#include "event_wait.hpp"

#include <QEventLoop>
#include <QTimer>

bool processEventsUntil(const std::function<bool()>& done, int guardMs) {
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(guardMs);
    while (!done() && guard.isActive()) {
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
    // Asked once more, since the last events may have met the condition just as the guard expired.
    return done();
}
