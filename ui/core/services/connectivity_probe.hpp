#pragma once
// Whether the machine reaches the outside world. The real probe opens TCP
// connections; tests and CI inject their own, since their network is closed.

#include <QCoroTask>
#include <QList>
#include <QString>
#include <chrono>

class ConnectivityProbe {
public:
    virtual ~ConnectivityProbe() = default;
    virtual QCoro::Task<bool> isOnline() = 0;
};

// Online when a TCP connection to any of its targets opens within the time
// limit, tried one after the other. A name lookup alone would prove nothing:
// a numeric target resolves to itself even with every cable pulled.
class TcpReachabilityProbe : public ConnectivityProbe {
public:
    struct Target {
        QString host;
        quint16 port;
    };

    // Two public host names and a public resolver's address.
    static QList<Target> defaultTargets();

    explicit TcpReachabilityProbe(QList<Target> targets = defaultTargets(),
                                  std::chrono::milliseconds limit = std::chrono::seconds(3));

    QCoro::Task<bool> isOnline() override;

private:
    QList<Target> targets_;
    std::chrono::milliseconds limit_;
};
