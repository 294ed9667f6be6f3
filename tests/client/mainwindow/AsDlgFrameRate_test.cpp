#include <QElapsedTimer>
#include <QtTest>
#include <atomic>
#include <thread>

#include "client/mainwindow/AsDlg.h"
#include "client/mainwindow/AsSinkimpl.h"
#include "client/support/DesktopFrames.h"

// Measures the viewer at 1280 x 720: frames per second from a sink called on another thread,
// and the GUI thread's time per frame (adopting the copy and painting it scaled). The producer
// keeps at most two frames on their way, as a decoder that waits for the screen would; the
// figures are printed, and the test fails only if frames are lost.
class AsDlgFrameRateTest : public QObject {
    Q_OBJECT

private slots:
    void framesPerSecondAt1280By720_data() {
        QTest::addColumn<QSize>("viewer");
        QTest::newRow("drawn 1:1") << QSize(1280, 720);
        QTest::newRow("scaled into 1000 x 700") << QSize(1000, 700);
    }

    void framesPerSecondAt1280By720() {
#if defined(__SANITIZE_THREAD__)
        // Timings under the thread sanitizer say nothing, and the producer runs beside the GUI's
        // event queue, whose hand-over of each frame lives in Qt, built without the sanitizer,
        // where it cannot see the order.
        QSKIP("no frame-rate figures under the thread sanitizer");
#endif
        QFETCH(QSize, viewer);
        const int kFrames = 240;
        AsDlg dlg(nullptr);
        dlg.resize(viewer);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        AsSinkimpl sink;
        sink.setAsDlg(&dlg);

        std::atomic<int> shown{0};
        qint64 guiNanoseconds = 0;
        connect(&sink, &AsSinkimpl::sgl_OnRecieveData, &dlg, [&](const AsFrame& frame) {
            QElapsedTimer gui;
            gui.start();
            dlg.OnRecieveData_Browser(frame);
            guiNanoseconds += gui.nsecsElapsed();
            ++shown;
        });

        std::atomic<qint64> sinkNanoseconds{0};
        std::atomic<bool> stop{false};
        QElapsedTimer wall;
        wall.start();
        std::thread viewerThread([&] {
            sink.OnInitialize_Browser(1280, 720);
            QByteArray picture = DesktopFrames::solid(1280, 720, QColor(90, 120, 200));
            for (int sent = 0; sent < kFrames && !stop; ++sent) {
                while (sent - shown > 2 && !stop) std::this_thread::yield();
                picture[sent % picture.size()] = char(sent);  // a different frame each time
                QElapsedTimer copy;
                copy.start();
                sink.OnRecieveData_Browser(picture.data(), picture.size(), SendDataType(2));
                sinkNanoseconds += copy.nsecsElapsed();
            }
        });
        QTRY_VERIFY_WITH_TIMEOUT(shown == kFrames, 120000);
        const double seconds = wall.nsecsElapsed() / 1e9;
        stop = true;
        viewerThread.join();

        const QString figures =
            QString(
                "desktop viewer, 1280x720 frames into %1x%2 offscreen: %3 frames/s; "
                "GUI thread %4 ms/frame; sink copy %5 ms/frame")
                .arg(viewer.width())
                .arg(viewer.height())
                .arg(kFrames / seconds, 0, 'f', 1)
                .arg(guiNanoseconds / 1e6 / kFrames, 0, 'f', 2)
                .arg(sinkNanoseconds / 1e6 / kFrames, 0, 'f', 2);
        qInfo().noquote() << figures;
    }
};

QTEST_MAIN(AsDlgFrameRateTest)
#include "AsDlgFrameRate_test.moc"
