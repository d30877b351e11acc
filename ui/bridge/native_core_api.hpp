#pragma once
// The five native functions the UI calls, on the process's client. Each
// raises NativeBridgeStateError at once, before anything is allocated, when
// the bridge has not been started.

#include "bridge/native_core_lib.hpp"

inline QCoro::Task<ContextAssemblyResult> assembleContextWithLocks(const QString& query,
                                                                   const QList<SourceLock>& locks,
                                                                   std::optional<std::int32_t> maxTokens = {}) {
    return NativeCoreLib::instance().api().assembleContextWithLocks(query, locks, maxTokens);
}

inline QCoro::Task<QString> clearContext() { return NativeCoreLib::instance().api().clearContext(); }

inline QCoro::Task<QString> initContextRouter(std::int32_t maxEntries) {
    return NativeCoreLib::instance().api().initContextRouter(maxEntries);
}

inline QString initEmbeddingEngine(const EmbeddingModelFiles& files) {
    return NativeCoreLib::instance().api().initEmbeddingEngine(files);
}

inline QCoro::Task<> pushContextUpdate(const QString& sourceId, const QString& label, const QString& sourcesDir) {
    return NativeCoreLib::instance().api().pushContextUpdate(sourceId, label, sourcesDir);
}
