/*
 * Checks that NetworkDeamon reports 1 when at least one interface is usable and 0 otherwise. Most
 * cases replace the machine's interface list with a function that returns chosen flags, then call
 * onTimeout() directly and read the signal through a QSignalSpy. One case waits for the real timer
 * instead, and the last reads the real interfaces.
 */
#include "client/login/NetworkDeamon.h"

#include <QtTest>

using Flags = NetworkDeamon::InterfaceFlags;
Q_DECLARE_METATYPE(Flags)

namespace {
// The flags an interface needs together. The rows below remove one at a time, and each removal
// alone must turn the status to 0.
const QNetworkInterface::InterfaceFlags kUsable =
    QNetworkInterface::IsUp | QNetworkInterface::IsRunning | QNetworkInterface::CanBroadcast |
    QNetworkInterface::CanMulticast;
}

class NetworkDeamonTest : public QObject {
    Q_OBJECT

private slots:
    void StatusSaysWhetherAUsableInterfaceExists_data() {
        QTest::addColumn<Flags>("interfaces");
        QTest::addColumn<int>("status");
        const auto loopback = kUsable | QNetworkInterface::IsLoopBack;
        QTest::newRow("none") << Flags{} << 0;
        QTest::newRow("loopback only") << Flags{loopback} << 0;
        QTest::newRow("no multicast") << Flags{kUsable & ~QNetworkInterface::CanMulticast} << 0;
        QTest::newRow("no broadcast") << Flags{kUsable & ~QNetworkInterface::CanBroadcast} << 0;
        QTest::newRow("down") << Flags{kUsable & ~QNetworkInterface::IsUp} << 0;
        QTest::newRow("not running") << Flags{kUsable & ~QNetworkInterface::IsRunning} << 0;
        QTest::newRow("usable") << Flags{kUsable} << 1;
        // One usable entry is enough, even when an unusable one comes before it.
        QTest::newRow("usable beside loopback") << Flags{loopback, kUsable} << 1;
    }
    void StatusSaysWhetherAUsableInterfaceExists() {
        QFETCH(Flags, interfaces);
        QFETCH(int, status);
        NetworkDeamon deamon(nullptr, [interfaces] { return interfaces; });
        QSignalSpy spy(&deamon, &NetworkDeamon::networkStatusUpdate);
        deamon.onTimeout();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), status);
    }

    // A report is due on each tick, not only on a change.
    void EveryTickReportsEvenWhenNothingChanged() {
        NetworkDeamon deamon(nullptr, [] { return Flags{kUsable}; });
        QSignalSpy spy(&deamon, &NetworkDeamon::networkStatusUpdate);
        QTimer* timer = deamon.findChild<QTimer*>();
        QVERIFY(timer);
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), NetworkDeamon::kPollIntervalMs);
        // Two ticks of the poll timer itself, each reporting the same status.
        QTRY_VERIFY_WITH_TIMEOUT(spy.count() >= 2, 3 * NetworkDeamon::kPollIntervalMs + 5000);
        QCOMPARE(spy.at(0).at(0).toInt(), 1);
        QCOMPARE(spy.at(1).at(0).toInt(), 1);
    }

    void TheMachinesOwnListIsRead() {
        NetworkDeamon deamon(nullptr);
        QSignalSpy spy(&deamon, &NetworkDeamon::networkStatusUpdate);
        deamon.onTimeout();
        QCOMPARE(spy.count(), 1);
        const int status = spy.at(0).at(0).toInt();
        // The result depends on the machine running the test, so only its range can be checked.
        QVERIFY(status == 0 || status == 1);
    }
};

QTEST_GUILESS_MAIN(NetworkDeamonTest)
#include "NetworkDeamon_test.moc"
