// The online state: a scripted probe for the service's rules, and the TCP
// probe against listeners on 127.0.0.1 (the network here is closed).

#include <gtest/gtest.h>

#include <QCoroSignal>
#include <QSignalSpy>
#include <QTcpServer>

#include "event_wait.hpp"
#include "features/models/connectivity.hpp"
#include "keys_in_memory.hpp"
#include "wait_for_task.hpp"

namespace {

// Answers each probe with the next scripted result; while held, a probe
// waits until the test releases it.
class ScriptedProbe : public QObject, public ConnectivityProbe {
    Q_OBJECT
public:
    QList<bool> answers;
    bool holding = false;
    int probes = 0;

    QCoro::Task<bool> isOnline() override {
        ++probes;
        const bool answer = answers.isEmpty() ? true : answers.takeFirst();
        if (holding) {
            co_await qCoro(this, &ScriptedProbe::released);
        }
        co_return answer;
    }
    void release() { emit released(); }

signals:
    void released();
};

QList<bool> emitted(const QSignalSpy& spy) {
    QList<bool> values;
    for (const QList<QVariant>& arguments : spy) {
        values.append(arguments.value(0).toBool());
    }
    return values;
}

TEST(ConnectivityService, ReportsOnlyChanges) {
    auto probe = std::make_shared<ScriptedProbe>();
    probe->answers = {true, false, false, true};
    ConnectivityService service(probe);
    QSignalSpy spy(&service, &ConnectivityService::connectivityChanged);
    for (int check = 0; check < 4; ++check) {
        waitForTask(service.checkConnectivity());
    }
    EXPECT_EQ(emitted(spy), (QList<bool>{false, true})) << "nothing while online from the start";
    EXPECT_TRUE(service.lastState());
}

TEST(ConnectivityService, OverlappingChecksEachCompareWithTheirOwnStart) {
    auto probe = std::make_shared<ScriptedProbe>();
    probe->answers = {false, false};
    probe->holding = true;
    ConnectivityService service(probe);
    QSignalSpy spy(&service, &ConnectivityService::connectivityChanged);
    auto first = service.checkConnectivity();
    auto second = service.checkConnectivity();
    probe->release();
    waitForTask(std::move(first));
    waitForTask(std::move(second));
    EXPECT_EQ(emitted(spy), (QList<bool>{false, false})) << "both started from online";
    EXPECT_FALSE(service.lastState());
}

TEST(ConnectivityService, MonitoringProbesAtOnceAndOnEveryTick) {
    auto probe = std::make_shared<ScriptedProbe>();
    ConnectivityService service(probe, std::chrono::milliseconds(1));
    service.startMonitoring();
    EXPECT_EQ(probe->probes, 1) << "the first probe does not wait for the timer";
    EXPECT_TRUE(processEventsUntil([&] { return probe->probes >= 3; }));
    service.stopMonitoring();
    EXPECT_FALSE(service.isMonitoring());
}

TEST(Connectivity, ProbesFromItsCreationAndAReplacementStartsFromOnline) {
    auto probe = std::make_shared<ScriptedProbe>();
    probe->answers = {false};
    auto selection = modelSelectionOver(std::make_shared<FakeSecureKeyStore>());
    {
        Connectivity connectivity(probe, selection);
        EXPECT_EQ(probe->probes, 1) << "the first probe does not wait for the timer";
        EXPECT_TRUE(processEventsUntil([&] { return connectivity.online() == QVariant(false); }));
    }
    Connectivity again(probe, selection);
    EXPECT_EQ(again.online(), QVariant()) << "a new one starts from online";
}

TEST(Connectivity, FollowsWhetherOllamaIsSelectedAndSwitchesToIt) {
    auto store = std::make_shared<FakeSecureKeyStore>();
    store->items.insert("claude_api_key", "k");
    auto selection = modelSelectionOver(store);
    Connectivity connectivity(std::make_shared<ScriptedProbe>(), selection);
    QSignalSpy changes(&connectivity, &Connectivity::ollamaSelectedChanged);
    EXPECT_TRUE(connectivity.ollamaSelected());
    waitForTask(selection->selectClaude());
    EXPECT_FALSE(connectivity.ollamaSelected());
    connectivity.selectOllama();
    EXPECT_TRUE(connectivity.ollamaSelected());
    EXPECT_EQ(selection->model(), "llama3.2");
    EXPECT_EQ(changes.size(), 2);
}

TEST(TcpReachabilityProbe, IsOnlineWhenAnyTargetAccepts) {
    QTcpServer listening;
    ASSERT_TRUE(listening.listen(QHostAddress::LocalHost, 0));
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 refusing = closed.serverPort();
    closed.close();

    TcpReachabilityProbe secondAnswers({{"127.0.0.1", refusing}, {"127.0.0.1", listening.serverPort()}});
    EXPECT_TRUE(waitForTask(secondAnswers.isOnline()));
    TcpReachabilityProbe noneAnswers({{"127.0.0.1", refusing}});
    EXPECT_FALSE(waitForTask(noneAnswers.isOnline()));
}

}  // namespace

#include "connectivity_test.moc"
