/*
 * Checks started by the timer or by a caller run the probe as a coroutine, store its answer in
 * lastState_ and signal a change.
 */
#include "core/services/connectivity_service.hpp"

#include <QPointer>

ConnectivityService::ConnectivityService(std::shared_ptr<ConnectivityProbe> probe, std::chrono::milliseconds interval)
    : probe_(std::move(probe)) {
    timer_.setInterval(interval);
    connect(&timer_, &QTimer::timeout, this, [this] { checkConnectivity(); });
}

ConnectivityService::~ConnectivityService() { stopMonitoring(); }

void ConnectivityService::startMonitoring() {
    checkConnectivity();
    timer_.start();
}

void ConnectivityService::stopMonitoring() { timer_.stop(); }

QCoro::Task<> ConnectivityService::checkConnectivity() {
    QPointer<ConnectivityService> self(this);
    // Noted before the wait: if two overlapping checks both note true and both find false, each
    // emits the change.
    const bool noted = lastState_;
    // The probe outlives a service that is disposed while it runs.
    const std::shared_ptr<ConnectivityProbe> probe = probe_;
    bool online = false;
    try {
        online = co_await probe->isOnline();
    } catch (...) {
        // A probe that throws counts as offline, so the failure does not reach the caller.
        online = false;
    }
    if (!self) {
        co_return;
    }
    self->lastState_ = online;
    if (online != noted) {
        emit self->connectivityChanged(online);
    }
}
