#ifndef NETWORK_DEAMON_H
#define NETWORK_DEAMON_H

#include <QList>
#include <QNetworkInterface>
#include <QObject>
#include <functional>

class QTimer;

// Polls the machine's network interfaces and reports on every tick whether a usable one
// exists. Lives on the thread that made it.
class NetworkDeamon : public QObject {
    Q_OBJECT

public:
    using InterfaceFlags = QList<QNetworkInterface::InterfaceFlags>;
    // The flags of every interface; the machine's own unless a test gives its list.
    using InterfaceSource = std::function<InterfaceFlags()>;

    // Often enough to follow a cable pulled or a link gone, without spinning the event loop.
    static const int kPollIntervalMs = 2000;

    explicit NetworkDeamon(QObject* parent = nullptr, InterfaceSource source = machineInterfaces());

    // Up, running, able to broadcast and multicast, and not the loopback.
    static bool IsUsable(QNetworkInterface::InterfaceFlags flags);
    static InterfaceSource machineInterfaces();

signals:
    void networkStatusUpdate(int status);

public slots:
    void onTimeout();

private:
    QTimer* m_timer;
    InterfaceSource m_source;
};

#endif
