#pragma once
// The key connection test, answered by the screen test: each test is
// recorded (service, key) and waits until answered or failed, the oldest
// first.

#include <QObject>
#include <deque>

#include "call_log.hpp"
#include "features/models/api_key_tester.hpp"

// One running test, waiting for its answer.
class PendingKeyTest : public QObject {
    Q_OBJECT

signals:
    void answered(bool works, const QString& failure);
};

class FakeKeyTester : public ApiKeyTester {
public:
    QCoro::Task<bool> test(ModelService service, QString key) override;

    void answer(bool works);
    void fail(const QString& message);

    CallLog log;

private:
    void finishOldest(bool works, const QString& failure);

    std::deque<PendingKeyTest*> pending_;
};
