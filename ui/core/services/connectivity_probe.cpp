/*
 * Tries the targets in turn, answers true at the first connection that opens and false once all
 * have failed.
 */
#include "core/services/connectivity_probe.hpp"

#include <QCoroAbstractSocket>
#include <QTcpSocket>

QList<TcpReachabilityProbe::Target> TcpReachabilityProbe::defaultTargets() {
    return {{QStringLiteral("dns.google"), 443}, {QStringLiteral("one.one.one.one"), 443}, {QStringLiteral("9.9.9.9"), 53}};
}

TcpReachabilityProbe::TcpReachabilityProbe(QList<Target> targets, std::chrono::milliseconds limit)
    : targets_(std::move(targets)), limit_(limit) {}

QCoro::Task<bool> TcpReachabilityProbe::isOnline() {
    // Local copies let the loop go on without touching the probe's members after a wait.
    const QList<Target> targets = targets_;
    const std::chrono::milliseconds limit = limit_;
    for (const Target& target : targets) {
        QTcpSocket socket;
        // The limit holds per target: three targets at 3 seconds can take about 9 seconds to
        // report offline.
        if (co_await qCoro(socket).connectToHost(target.host, target.port, QIODevice::ReadWrite,
                                                         QAbstractSocket::AnyIPProtocol, limit)) {
            socket.abort();
            co_return true;
        }
    }
    co_return false;
}
