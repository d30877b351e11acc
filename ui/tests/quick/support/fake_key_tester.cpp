#include "fake_key_tester.hpp"

#include <QCoroSignal>
#include <stdexcept>

QCoro::Task<bool> FakeKeyTester::test(ProviderType service, QString key) {
    log.record(QStringLiteral("test"), {toString(service), key});
    const auto [works, failure] = co_await qCoro(this, &FakeKeyTester::answered);
    if (!failure.isEmpty()) {
        throw std::runtime_error(failure.toStdString());
    }
    co_return works;
}

void FakeKeyTester::answer(bool works) { emit answered(works, {}); }

void FakeKeyTester::fail(const QString& message) { emit answered(false, message); }
