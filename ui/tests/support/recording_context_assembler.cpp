#include "recording_context_assembler.hpp"

QCoro::Task<ContextAssemblyResult> RecordingContextAssembler::assembleContextWithLocks(
    QString query, QList<SourceLock> locks, std::optional<std::int32_t> maxTokens) {
    calls.append(Call{query, locks, maxTokens});
    if (onCall) {
        onCall();
    }
    if (answers_.isEmpty()) {
        co_return ContextAssemblyResult{};
    }
    auto answer = answers_.dequeue();
    if (auto* failure = std::get_if<std::exception_ptr>(&answer)) {
        std::rethrow_exception(*failure);
    }
    co_return std::get<ContextAssemblyResult>(answer);
}

ContextAssemblyResult assembledContext(const QString& block, const QList<QPair<QString, double>>& labelledWeights,
                                       const QStringList& overflowed) {
    QList<WeightedContextEntryFFI> entries;
    for (const auto& [label, weight] : labelledWeights) {
        entries.append(WeightedContextEntryFFI{block, label.isEmpty() ? std::nullopt : std::optional(label), weight,
                                               ContextTierFFI::full});
    }
    return ContextAssemblyResult(block, entries, !block.isEmpty(), overflowed);
}
