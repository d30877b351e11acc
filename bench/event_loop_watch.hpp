#pragma once
// The longest gap between ticks of a 1 ms timer on the event loop: how long
// the UI event loop could not run while a bench's work went on.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>

class EventLoopWatch {
public:
    EventLoopWatch() {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { longest_ = std::max(longest_, sinceTick_.restart()); });
        sinceTick_.start();
        timer_.start();
    }
    qint64 longestBlockMs() {
        longest_ = std::max(longest_, sinceTick_.elapsed());
        return longest_;
    }

private:
    QTimer timer_;
    QElapsedTimer sinceTick_;
    qint64 longest_ = 0;
};
