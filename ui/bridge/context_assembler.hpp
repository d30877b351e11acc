#pragma once
// The native core's lock-aware assembly behind an interface, so that the
// send pipeline can be driven against a recording fake.

#include <QCoroTask>
#include <cstdint>
#include <optional>

#include "bridge/records.hpp"

class ContextAssembler {
public:
    virtual ~ContextAssembler() = default;
    virtual QCoro::Task<ContextAssemblyResult> assembleContextWithLocks(QString query, QList<SourceLock> locks,
                                                                        std::optional<std::int32_t> maxTokens) = 0;
};

// Through the process's native-core client.
class NativeContextAssembler : public ContextAssembler {
public:
    QCoro::Task<ContextAssemblyResult> assembleContextWithLocks(QString query, QList<SourceLock> locks,
                                                                std::optional<std::int32_t> maxTokens) override;
};
