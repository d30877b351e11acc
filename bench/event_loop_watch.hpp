#pragma once
// The longest gap between ticks of a 1 ms timer on the event loop: how long
// the UI event loop could not run while a bench's work went on. On a loaded
// machine a gap also holds the time the thread waited for a core; the most
// processor time the thread used within one gap is the part its own work
// took.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <ctime>

class EventLoopWatch {
public:
    EventLoopWatch() {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, sinceTick_.restart());
            const double now = threadCpuMs();
            longestBusy_ = std::max(longestBusy_, now - cpuAtTick_);
            cpuAtTick_ = now;
        });
        sinceTick_.start();
        cpuAtTick_ = threadCpuMs();
        timer_.start();
    }
    qint64 longestBlockMs() {
        longest_ = std::max(longest_, sinceTick_.elapsed());
        return longest_;
    }
    // The most processor time the event loop's thread used between two ticks.
    double longestBusyMs() {
        longestBusy_ = std::max(longestBusy_, threadCpuMs() - cpuAtTick_);
        return longestBusy_;
    }

private:
    static double threadCpuMs() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
    }

    QTimer timer_;
    QElapsedTimer sinceTick_;
    qint64 longest_ = 0;
    double cpuAtTick_ = 0;
    double longestBusy_ = 0;
};
