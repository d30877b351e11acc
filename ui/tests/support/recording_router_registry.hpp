#pragma once
// A stand-in for the native router's registry: records every call, keeps
// the registry as the core would (a push appends, beyond the capacity the
// oldest entry goes, a clear empties it), can fail the push of chosen ids,
// and can hold every answer until the test releases it.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <coroutine>
#include <deque>

#include "features/context_panel/context_router_registry.hpp"

class RecordingRouterRegistry : public ContextRouterRegistry {
public:
    struct Call {
        QString function;  // "clear" or "push"
        QString sourceId;
        QString label;
        QString sourcesDir;
    };

    QCoro::Task<> clearContext() override;
    QCoro::Task<> pushContextUpdate(QString sourceId, QString label, QString sourcesDir) override;

    void failPushOf(const QString& sourceId) { failingIds_.insert(sourceId); }
    void failEveryCall(bool fail) { failAll_ = fail; }

    // While held, each call waits (already recorded) until released.
    void holdAnswers(bool hold) { hold_ = hold; }
    int heldCount() const { return static_cast<int>(held_.size()); }
    void releaseNext();
    void releaseAll();

    const QList<Call>& calls() const { return calls_; }
    QList<QString> pushedIds() const;
    // The ids the registry holds now, oldest first.
    const QList<QString>& registered() const { return registered_; }
    // The label a registered id was pushed with.
    QString labelOf(const QString& sourceId) const { return labels_.value(sourceId); }

    static constexpr int capacity = 5;

private:
    auto answer();

    QList<Call> calls_;
    QList<QString> registered_;
    QHash<QString, QString> labels_;
    QSet<QString> failingIds_;
    bool failAll_ = false;
    bool hold_ = false;
    std::deque<std::coroutine_handle<>> held_;
};
