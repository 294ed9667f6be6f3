/*
 * Checks that AudioSinkImpl passes microphone reports on to a CUserInfo roster and turns its other
 * callbacks into signals. The roster must know a user before a report about that user can show, so
 * the test adds user 7 first.
 */
#include "client/mainwindow/AudioSinkImpl.h"

#include <QSignalSpy>
#include <QtTest>
#include <thread>

#include "client/roster/CUserInfo.h"
#include "client/support/LibraryText.h"

// A microphone report from a library thread reaches the roster; before the roster is set it
// is dropped.
class AudioSinkImplTest : public QObject {
    Q_OBJECT

private slots:
    void deviceReportsReachTheRosterOnceItIsSet() {
        AudioSinkImpl sink;
        CUserInfo roster;
        const QByteArray name = LibraryText(QStringLiteral("张三"));
        roster.OnRosterInfoUpdate(UPDATE_ROSTER_ADD, 7, name.constData(), name.size(), 0);
        QSignalSpy states(&roster, &CUserInfo::sgl_OnSetAudioState);
        std::thread early([&] { sink.OnUpdateDeviceStatus(7, true, true); });
        early.join();
        QCOMPARE(states.count(), 0);
        sink.setUserInfo(&roster);
        std::thread library([&] {
            sink.OnUpdateDeviceStatus(7, true, false);
            sink.OnUpdateDeviceStatus(99, true, true);
        });
        library.join();
        // At least one, not exactly one: the count leaves open what the report on user 99, who is
        // not in the roster, adds.
        QTRY_VERIFY(states.count() >= 1);
        QCOMPARE(states.at(0).at(0).toULongLong(), 7ull);
        // The early report carried true here, so false proves that it was dropped and not kept for
        // later.
        QCOMPARE(states.at(0).at(2).toBool(), false);
    }

    void theOtherCallbacksAreOnlyReEmitted() {
        AudioSinkImpl sink;
        QSignalSpy codec(&sink, &AudioSinkImpl::syncVoipCodec);
        QSignalSpy params(&sink, &AudioSinkImpl::audioParamChanged);
        QSignalSpy confirm(&sink, &AudioSinkImpl::openAudioConfirm);
        // Called on the test's own thread, so the spies have recorded each signal by the time the
        // call returns.
        sink.OnSyncVoipCodec(6);
        sink.OnAudioParamChanged(16000, 16, 1, 20);
        sink.OnOpenAudioConfirm(true);
        QCOMPARE(codec.at(0).at(0).toInt(), 6);
        QCOMPARE(params.count(), 1);
        QCOMPARE(confirm.count(), 1);
    }
};

QTEST_MAIN(AudioSinkImplTest)
#include "AudioSinkImpl_test.moc"
