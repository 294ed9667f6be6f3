/*
 * Calls the video sink from plain threads, as the library does, and checks what comes out as Qt
 * signals. One data-driven test pairs a callback with the signal and values it must produce. The
 * other sends pictures through a reused buffer, where the callback may return only after the GUI
 * thread has read the data. Both need the GUI thread's event loop to run while they wait.
 */
#include "client/mainwindow/VideoSinkImpl.h"

#include <QSignalSpy>
#include <QtTest>
#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

using SinkCall = std::function<void(IVideoSink&)>;
// Lets a callable travel in a QVariant, which the test table needs for its "call" column.
Q_DECLARE_METATYPE(SinkCall)

namespace {
// Keeps the value typed as ulong, as the signals declare it; a bare 7 would be stored as int.
QVariant u(ulong value) { return QVariant::fromValue(value); }
}  // namespace

// Each library callback becomes one signal with the same values; called from a library thread,
// the signal reaches a receiver on the GUI thread queued.
class VideoSinkImplTest : public QObject {
    Q_OBJECT

private slots:
    void eachCallbackBecomesItsSignal_data() {
        QTest::addColumn<SinkCall>("call");
        // The signal is held as text so that one test body can spy on signals with different
        // argument lists.
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<QVariantList>("values");
        QTest::newRow("open") << SinkCall([](IVideoSink& s) { s.OnOpenVideo(1); })
                              << QByteArray(SIGNAL(openVideo(int))) << QVariantList{1};
        QTest::newRow("new") << SinkCall([](IVideoSink& s) { s.OnNewVideo(7, 9); })
                             << QByteArray(SIGNAL(newVideo(ulong, ulong)))
                             << QVariantList{u(7), u(9)};
        QTest::newRow("close") << SinkCall([](IVideoSink& s) { s.OnVideoClose(9); })
                               << QByteArray(SIGNAL(closeVideo(ulong))) << QVariantList{u(9)};
        QTest::newRow("device") << SinkCall([](IVideoSink& s) { s.OnDeviceUpdate(7, 9, 1); })
                                << QByteArray(SIGNAL(deviceUpdate(ulong, ulong, int)))
                                << QVariantList{u(7), u(9), 1};
        // This row and the next guard two callbacks with nearly the same name: each must reach its
        // own signal, not the other's.
        QTest::newRow("local size")
            << SinkCall([](IVideoSink& s) { s.OnResolutionChanged(1, 640, 360); })
            << QByteArray(SIGNAL(onMyResolutionChanged(ulong, int, int)))
            << QVariantList{u(1), 640, 360};
        QTest::newRow("received size")
            << SinkCall([](IVideoSink& s) { s.OnChangeResolution(9, 320, 180); })
            << QByteArray(SIGNAL(changeResolution(ulong, int, int)))
            << QVariantList{u(9), 320, 180};
        // The count of 5 must arrive as true, so a value other than 1 also counts as live.
        QTest::newRow("live") << SinkCall([](IVideoSink& s) { s.OnChannelLiveUpdate(9, 5); })
                              << QByteArray(SIGNAL(channelLiveUpdate(ulong, bool)))
                              << QVariantList{u(9), true};
        QTest::newRow("enrolled") << SinkCall([](IVideoSink& s) { s.OnEnrollCompleted(); })
                                  << QByteArray(SIGNAL(enrollCompleted())) << QVariantList{};
    }

    void eachCallbackBecomesItsSignal() {
        QFETCH(SinkCall, call);
        QFETCH(QByteArray, signal);
        QFETCH(QVariantList, values);
        VideoSinkImpl sink;
        QSignalSpy spy(&sink, signal.constData());
        std::thread library([&] { call(sink); });
        library.join();
        // Runs the event loop while it waits, so a signal still queued after the join is counted.
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0), values);
    }

    // The decoder writes its next picture into the same buffer as soon as the callback
    // returns, so the GUI thread must have taken each one by then; under the thread sanitizer
    // this is also the check that the hand-over is ordered.
    void aPictureIsTakenOnTheGuiThreadBeforeTheDecoderWritesTheNext() {
        VideoSinkImpl sink;
        QList<QByteArray> seen;
        // Connected without a receiver object, the lambda runs in whichever thread emits. The
        // thread check therefore shows that the sink emits on the GUI thread itself.
        QObject::connect(&sink, &VideoSinkImpl::receiveVideData,
                         [&](const uchar* frame, int length, int channel) {
                             QCOMPARE(QThread::currentThread(), qApp->thread());
                             // Copies the bytes at once, since the pointer refers to the decoder's
                             // buffer and the next picture overwrites it.
                             seen << QByteArray(reinterpret_cast<const char*>(frame), length)
                                  << QByteArray::number(channel);
                         });
        std::atomic<bool> done{false};
        std::thread decoder([&] {
            unsigned char buffer[16];
            for (char picture : {'a', 'b', 'c'}) {
                // Each picture is one repeated letter, so a late read would show the following
                // letter or a mix of two.
                std::memset(buffer, picture, sizeof buffer);
                sink.OnVideoData(buffer, sizeof buffer, 4);
            }
            done = true;
        });
        // Waiting must come before the join: a blocked GUI thread could not take the pictures, and
        // the decoder would never finish.
        QTRY_VERIFY(done);
        decoder.join();
        QCOMPARE(seen, (QList<QByteArray>{QByteArray(16, 'a'), "4", QByteArray(16, 'b'), "4",
                                          QByteArray(16, 'c'), "4"}));
    }
};

QTEST_MAIN(VideoSinkImplTest)
#include "VideoSinkImpl_test.moc"
