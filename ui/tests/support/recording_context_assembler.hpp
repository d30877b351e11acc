#pragma once
// A stand-in for the native core's assembly that records every call and
// answers each with the next scripted result, or with a scripted failure.
// Once they run out it answers as the core does from what the router
// stand-in holds at that moment (no context without one): an entry
// "[label] <id>" for each registered source that the locks leave in (a muted
// one out; with a solo, only the soloed ones), weighted by its locked
// relevance or 0.5.

#include <QList>
#include <QQueue>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <variant>

#include "bridge/context_assembler.hpp"

class RecordingRouterRegistry;

class RecordingContextAssembler : public ContextAssembler {
public:
    RecordingContextAssembler() = default;
    explicit RecordingContextAssembler(std::shared_ptr<const RecordingRouterRegistry> router)
        : router_(std::move(router)) {}

    struct Call {
        QString query;
        QList<SourceLock> locks;
        std::optional<std::int32_t> maxTokens;
    };

    void scriptResult(ContextAssemblyResult result) { answers_.enqueue(std::move(result)); }
    void scriptFailure(std::exception_ptr failure) { answers_.enqueue(std::move(failure)); }

    QCoro::Task<ContextAssemblyResult> assembleContextWithLocks(QString query, QList<SourceLock> locks,
                                                                std::optional<std::int32_t> maxTokens) override;

    // The call with that number (from 1, counting every call) waits, once
    // recorded, until released; it is answered from the router as it is then.
    void holdCall(int number) { heldCall_ = number; }
    bool isHolding() const { return static_cast<bool>(held_); }
    void releaseHeld();

    QList<Call> calls;
    // Runs at each call, before it is answered.
    std::function<void()> onCall;

private:
    ContextAssemblyResult fromRouter(const QList<SourceLock>& locks) const;

    std::shared_ptr<const RecordingRouterRegistry> router_;
    int heldCall_ = 0;
    std::coroutine_handle<> held_;
    QQueue<std::variant<ContextAssemblyResult, std::exception_ptr>> answers_;
};

// An assembly that found the given block with one entry per label.
ContextAssemblyResult assembledContext(const QString& block, const QList<QPair<QString, double>>& labelledWeights = {},
                                       const QStringList& overflowed = {});
