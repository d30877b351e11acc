/*
 * Both calls follow one path: record, wait at answer() if holding, then fail or change the
 * registry. A held call therefore shows in calls() at once but changes registered() only after its
 * release, and the failure settings are read at that later moment. Waiting calls resume in the
 * order they arrived.
 */
#include "recording_router_registry.hpp"

#include <stdexcept>

auto RecordingRouterRegistry::answer() {
    struct Awaiter {
        RecordingRouterRegistry& registry;
        // Holding is read when the call arrives, so holdAnswers(false) lets later calls through
        // but leaves those already waiting until they are released.
        bool await_ready() const noexcept { return !registry.hold_; }
        void await_suspend(std::coroutine_handle<> caller) { registry.held_.push_back(caller); }
        void await_resume() const noexcept {}
    };
    return Awaiter{*this};
}

QCoro::Task<> RecordingRouterRegistry::clearContext() {
    calls_.append({QStringLiteral("clear"), {}, {}, {}});
    co_await answer();
    if (failAll_) {
        throw std::runtime_error("Context Router not initialized");
    }
    registered_.clear();
    labels_.clear();
}

QCoro::Task<> RecordingRouterRegistry::pushContextUpdate(QString sourceId, QString label, QString sourcesDir) {
    calls_.append({QStringLiteral("push"), sourceId, label, sourcesDir});
    co_await answer();
    if (failAll_) {
        throw std::runtime_error("Context Router not initialized");
    }
    if (failingIds_.contains(sourceId)) {
        throw std::runtime_error("Context source file not found: " + sourceId.toStdString());
    }
    registered_.append(sourceId);
    labels_.insert(sourceId, label);
    // After pushes of a to f, the sixth makes the size 6 and a goes, leaving b to f. The same id
    // pushed twice takes two places.
    if (registered_.size() > capacity) {
        registered_.removeFirst();
    }
}

void RecordingRouterRegistry::releaseNext() {
    if (!held_.empty()) {
        const std::coroutine_handle<> next = held_.front();
        // The handle leaves the queue before it resumes, because the resumed code may make another
        // call that queues itself here.
        held_.pop_front();
        next.resume();
    }
}

void RecordingRouterRegistry::releaseAll() {
    while (!held_.empty()) {
        releaseNext();
    }
}

QList<QString> RecordingRouterRegistry::pushedIds() const {
    QList<QString> ids;
    for (const Call& call : calls_) {
        if (call.function == QLatin1String("push")) {
            ids.append(call.sourceId);
        }
    }
    return ids;
}
