#pragma once
// A stand-in for the native core's assembly that records every call and
// answers each with the next scripted result (no context once they run out),
// or with a scripted failure.

#include <QList>
#include <QQueue>
#include <exception>
#include <functional>
#include <variant>

#include "bridge/context_assembler.hpp"

class RecordingContextAssembler : public ContextAssembler {
public:
    struct Call {
        QString query;
        QList<SourceLock> locks;
        std::optional<std::int32_t> maxTokens;
    };

    void scriptResult(ContextAssemblyResult result) { answers_.enqueue(std::move(result)); }
    void scriptFailure(std::exception_ptr failure) { answers_.enqueue(std::move(failure)); }

    QCoro::Task<ContextAssemblyResult> assembleContextWithLocks(QString query, QList<SourceLock> locks,
                                                                std::optional<std::int32_t> maxTokens) override;

    QList<Call> calls;
    // Runs at each call, before it is answered.
    std::function<void()> onCall;

private:
    QQueue<std::variant<ContextAssemblyResult, std::exception_ptr>> answers_;
};

// An assembly that found the given block with one entry per label.
ContextAssemblyResult assembledContext(const QString& block, const QList<QPair<QString, double>>& labelledWeights = {},
                                       const QStringList& overflowed = {});
