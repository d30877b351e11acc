#pragma once
// The key connection test, answered by the screen test: each test is
// recorded (service, key) and waits until answered or failed.

#include <QObject>

#include "call_log.hpp"
#include "features/settings/presentation/api_key_tester.hpp"

class FakeKeyTester : public QObject, public ApiKeyTester {
    Q_OBJECT

public:
    QCoro::Task<bool> test(ProviderType service, QString key) override;

    void answer(bool works);
    void fail(const QString& message);

    CallLog log;

signals:
    void answered(bool works, const QString& failure);
};
