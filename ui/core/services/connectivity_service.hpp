#pragma once
// Tells the screens whether the machine is online: a probe every 10 seconds,
// and a change signal whenever a probe's result differs from the state that
// was current when it started. The service starts out online and emits
// nothing until a probe says otherwise.

#include <QCoroTask>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <memory>

#include "core/services/connectivity_probe.hpp"

class ConnectivityService : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds checkInterval{10000};

    explicit ConnectivityService(std::shared_ptr<ConnectivityProbe> probe,
                                 std::chrono::milliseconds interval = checkInterval);
    ~ConnectivityService() override;

    // Probes once now (without waiting) and then on every tick of the timer.
    void startMonitoring();
    void stopMonitoring();
    bool isMonitoring() const { return timer_.isActive(); }

    // Probes, keeps the result, and emits it when it differs from the state
    // noted before the probe. Overlapping checks each compare with their own
    // noted state; the check that finishes last decides the stored state.
    QCoro::Task<> checkConnectivity();

    bool lastState() const { return lastState_; }

signals:
    void connectivityChanged(bool online);

private:
    std::shared_ptr<ConnectivityProbe> probe_;
    QTimer timer_;
    bool lastState_ = true;
};
