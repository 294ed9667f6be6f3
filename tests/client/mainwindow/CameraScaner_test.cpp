/*
 * Hands made-up device lists to updateDevice and checks through signal spies which arrivals and
 * departures the scanner announces. The list of known devices belongs to the caller: each scan is
 * compared with it and then leaves it holding what was just seen. The scans within a test
 * therefore depend on their order and must share one list.
 */
#include "client/mainwindow/CameraScaner.h"

#include <QSignalSpy>
#include <QtTest>

// Differences between scans, one signal per device: additions first, in scan order.
class CameraScanerTest : public QObject {
    Q_OBJECT

private slots:
    void aScanReportsWhatChangedSinceTheLast() {
        CameraScaner scanner(nullptr);
        QList<CameraInfo> known;
        QSignalSpy added(&scanner, &CameraScaner::newCamera);
        QSignalSpy removed(&scanner, &CameraScaner::removeCamera);
        scanner.updateDevice({{"/dev/video0", "USB Camera"}, {"/dev/video2", "Desk Camera"}}, known,
                             CameraScaner::Camera);
        QCOMPARE(added.count(), 2);
        QCOMPARE(added.at(0), (QVariantList{"/dev/video0", "USB Camera"}));
        QCOMPARE(added.at(1), (QVariantList{"/dev/video2", "Desk Camera"}));
        QCOMPARE(removed.count(), 0);

        added.clear();
        scanner.updateDevice({{"/dev/video0", "USB Camera"}, {"/dev/video2", "Desk Camera"}}, known,
                             CameraScaner::Camera);
        QCOMPARE(added.count(), 0);
        // known still holds both cameras while this scan has one, so /dev/video2 alone is reported
        // as removed and known shrinks from 2 entries to 1.
        scanner.updateDevice({{"/dev/video0", "USB Camera"}}, known, CameraScaner::Camera);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.at(0), (QVariantList{"/dev/video2", "Desk Camera"}));
        QCOMPARE(known.size(), 1);
    }

    void microphonesHaveTheirOwnSignals() {
        CameraScaner scanner(nullptr);
        QList<CameraInfo> known;
        QSignalSpy cameras(&scanner, &CameraScaner::newCamera);
        QSignalSpy microphones(&scanner, &CameraScaner::newMicrophone);
        scanner.updateDevice({{"mic", "mic"}}, known, CameraScaner::Microphone);
        QCOMPARE(cameras.count(), 0);
        QCOMPARE(microphones.count(), 1);
    }

    void lookupsOfUnknownCamerasFindNothing() {
        CameraScaner scanner(nullptr);
        // An unknown path gives -1, so callers must test the result before using it as an index.
        QCOMPARE(scanner.toDeviceIndex("/dev/video9"), -1);
        QVERIFY(scanner.getDefaultDevice().isEmpty());
        QVERIFY(scanner.getDescription("/dev/video9").isEmpty());
    }
};

QTEST_MAIN(CameraScanerTest)
#include "CameraScaner_test.moc"
