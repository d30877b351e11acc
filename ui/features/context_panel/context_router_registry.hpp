#pragma once
// The native router's registry as the router synchronisation uses it: clear
// it, register one source. A small interface so that tests can record the
// calls.

#include <QCoro/QCoroTask>
#include <QString>

class ContextRouterRegistry {
public:
    virtual ~ContextRouterRegistry() = default;

    virtual QCoro::Task<> clearContext() = 0;
    // The core reads the source's document from sourcesDir + "/" + sourceId.
    virtual QCoro::Task<> pushContextUpdate(QString sourceId, QString label, QString sourcesDir) = 0;
};

// The process's native core.
class NativeContextRouterRegistry : public ContextRouterRegistry {
public:
    QCoro::Task<> clearContext() override;
    QCoro::Task<> pushContextUpdate(QString sourceId, QString label, QString sourcesDir) override;
};
