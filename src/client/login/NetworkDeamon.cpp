/*
 * Each timer tick asks m_source for a fresh list of interface flags and emits 1 if at least one
 * entry passes IsUsable(), else 0, so an empty list reports 0.
 */
#include "client/login/NetworkDeamon.h"

#include <QTimer>

NetworkDeamon::NetworkDeamon(QObject* parent, InterfaceSource source)
    : QObject(parent), m_timer(new QTimer(this)), m_source(std::move(source)) {
    connect(m_timer, &QTimer::timeout, this, &NetworkDeamon::onTimeout);
    // The first report comes one full interval after construction, which leaves the maker time to
    // connect to the signal.
    m_timer->start(kPollIntervalMs);
}

bool NetworkDeamon::IsUsable(QNetworkInterface::InterfaceFlags flags) {
    const QNetworkInterface::InterfaceFlags needed =
        QNetworkInterface::IsUp | QNetworkInterface::IsRunning | QNetworkInterface::CanBroadcast |
        QNetworkInterface::CanMulticast;
    // Comparing with the whole mask demands all four bits; a nonzero test would pass an interface
    // that is up but not running.
    return (flags & needed) == needed && !(flags & QNetworkInterface::IsLoopBack);
}

NetworkDeamon::InterfaceSource NetworkDeamon::machineInterfaces() {
    return [] {
        InterfaceFlags flags;
        for (const QNetworkInterface& entry : QNetworkInterface::allInterfaces()) {
            flags.append(entry.flags());
        }
        return flags;
    };
}

void NetworkDeamon::onTimeout() {
    bool usable = false;
    for (QNetworkInterface::InterfaceFlags flags : m_source()) {
        usable = usable || IsUsable(flags);
    }
    emit networkStatusUpdate(usable ? 1 : 0);
}
