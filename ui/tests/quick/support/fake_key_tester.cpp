/*
 * Parks each test's coroutine on the signal of its own PendingKeyTest until answer or fail emits
 * it; with an empty failure text the result is returned, any other text is thrown.
 */
#include "fake_key_tester.hpp"

#include <QCoroSignal>
#include <memory>
#include <stdexcept>

QCoro::Task<bool> FakeKeyTester::test(ModelService service, QString key) {
    log.record(QStringLiteral("test"), {serviceId(service), key});
    const auto waiting = std::make_unique<PendingKeyTest>();
    pending_.push_back(waiting.get());
    const auto [works, failure] = co_await qCoro(waiting.get(), &PendingKeyTest::answered);
    if (!failure.isEmpty()) {
        throw std::runtime_error(failure.toStdString());
    }
    co_return works;
}

void FakeKeyTester::answer(bool works) { finishOldest(works, {}); }

void FakeKeyTester::fail(const QString& message) { finishOldest(false, message); }

void FakeKeyTester::finishOldest(bool works, const QString& failure) {
    if (pending_.empty()) {
        return;
    }
    PendingKeyTest* oldest = pending_.front();
    // Taken off the queue before the signal, since the resumed coroutine frees the object that the
    // queue only points to.
    pending_.pop_front();
    emit oldest->answered(works, failure);
}
