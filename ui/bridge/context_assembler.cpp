/*
 * Passes assembly requests on to the free function of the same name; the leading `::` prevents
 * self-recursion.
 */
#include "bridge/context_assembler.hpp"

#include "bridge/native_core_api.hpp"

QCoro::Task<ContextAssemblyResult> NativeContextAssembler::assembleContextWithLocks(
    QString query, QList<SourceLock> locks, std::optional<std::int32_t> maxTokens) {
    co_return co_await ::assembleContextWithLocks(query, locks, maxTokens);
}
