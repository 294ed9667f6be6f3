/*
 * Calls AsSinkimpl from short-lived threads, as a sharing library would, and checks what AsDlg
 * then holds and paints. Frames travel through sgl_OnRecieveData, which the test has to connect to
 * the viewer itself; starts and stops reach the viewer given to setAsDlg. The effects arrive on
 * the GUI thread through its event loop, so the tests wait with the QTRY macros, which keep that
 * loop running, before they look at the viewer.
 */
#include "client/mainwindow/AsSinkimpl.h"

#include <QSignalSpy>
#include <QtTest>
#include <thread>

#include "client/mainwindow/AsDlg.h"
#include "client/support/DesktopFrames.h"

namespace {

const QColor kBackground(30, 30, 30);
const QColor kPicture(20, 160, 90);
const SendDataType kScreenData = SendDataType(2);

// Runs one call on a thread of its own, as the library's main or viewer thread would.
template <typename Call>
void onLibraryThread(Call call) {
    // Joining before the return keeps the objects captured by reference alive for the whole call,
    // and puts the calls of successive blocks in a fixed order.
    std::thread thread(call);
    thread.join();
}

void sendFrame(IASSink& sink, int width, int height, int length) {
    QByteArray bytes = DesktopFrames::solid(width, height, kPicture).left(length);
    sink.OnRecieveData_Browser(bytes.data(), bytes.size(), kScreenData);
    // The library's buffer is gone once the call returns: whatever the viewer shows is a copy.
    bytes.fill('\0');
}

// The bar is hidden on each call because a start shows it again. The grab renders the widget even
// though these tests never show it.
QColor centreOf(AsDlg& dlg) {
    dlg.controlBar()->hide();
    return dlg.grab().toImage().pixelColor(dlg.width() / 2, dlg.height() / 2);
}

}  // namespace

class AsSinkimplTest : public QObject {
    Q_OBJECT

private:
    // Members are destroyed in reverse order, so the spies and the sink go before the viewer they
    // refer to. The connection is of the automatic kind: a signal emitted on another thread is
    // queued to the viewer's thread.
    struct Fixture {
        AsDlg dlg{nullptr};
        AsSinkimpl sink;
        QSignalSpy starts{&dlg, &AsDlg::sgl_startDeskTop};
        QSignalSpy stops{&dlg, &AsDlg::sgl_stopDeskTop};

        Fixture() {
            dlg.resize(640, 360);
            sink.setAsDlg(&dlg);
            QObject::connect(&sink, &AsSinkimpl::sgl_OnRecieveData, &dlg,
                             &AsDlg::OnRecieveData_Browser);
        }
    };

private slots:
    void aShareStartsShowsFramesAndStopsFromLibraryThreads() {
        Fixture f;
        onLibraryThread([&] {
            f.sink.OnStartDeskTop_Browser();
            f.sink.OnInitialize_Browser(1280, 720);
        });
        onLibraryThread([&] { sendFrame(f.sink, 1280, 720, 1280 * 720 * 3); });
        QTRY_VERIFY(f.dlg.hasFrame());
        // Needs no wait of its own: the start was made before the frame, so it has been handled
        // once the frame is there.
        QCOMPARE(f.starts.count(), 1);
        QCOMPARE(centreOf(f.dlg), kPicture);
        onLibraryThread([&] {
            f.sink.OnStopDeskTop_Browser();
            f.sink.OnStopDeskTop_Browser();
        });
        // Waits for the second stop too, since the first one already drops the frame.
        QTRY_COMPARE(f.stops.count(), 2);
        QVERIFY(!f.dlg.hasFrame());
        QCOMPARE(centreOf(f.dlg), kBackground);
    }

    void aFrameBeforeAnySizePaintsOnlyTheBackground() {
        Fixture f;
        onLibraryThread([&] { sendFrame(f.sink, 64, 36, 64 * 36 * 3); });
        QTRY_VERIFY(f.dlg.hasFrame());
        QCOMPARE(centreOf(f.dlg), kBackground);
    }

    void aFrameKeepsTheSizeAnnouncedBeforeIt_data() {
        QTest::addColumn<QSize>("announced");
        QTest::addColumn<QSize>("delivered");
        QTest::addColumn<bool>("painted");
        QTest::newRow("the same") << QSize(64, 36) << QSize(64, 36) << true;
        // 128 x 72 needs 27648 bytes and the old frame brings 6912, so it is too short to paint.
        QTest::newRow("grown before an old frame") << QSize(128, 72) << QSize(64, 36) << false;
        // 32 x 18 needs only 1728 of the 6912 bytes, so the frame is painted. Its rows are read at
        // the wrong width, which a single colour does not show.
        QTest::newRow("shrunk before an old frame") << QSize(32, 18) << QSize(64, 36) << true;
        QTest::newRow("zero width") << QSize(0, 36) << QSize(64, 36) << false;
        QTest::newRow("empty frame") << QSize(64, 36) << QSize(0, 0) << false;
    }

    void aFrameKeepsTheSizeAnnouncedBeforeIt() {
        QFETCH(QSize, announced);
        QFETCH(QSize, delivered);
        QFETCH(bool, painted);
        Fixture f;
        onLibraryThread(
            [&] { f.sink.OnInitialize_Browser(announced.width(), announced.height()); });
        onLibraryThread([&] {
            sendFrame(f.sink, delivered.width(), delivered.height(),
                      delivered.width() * delivered.height() * 3);
        });
        QTRY_VERIFY(f.dlg.hasFrame());
        QCOMPARE(centreOf(f.dlg), painted ? kPicture : kBackground);
    }

    void aShareFailureEndsTheViewLikeAStop() {
        Fixture f;
        onLibraryThread([&] {
            f.sink.OnStartDeskTop_Browser();
            f.sink.OnInitialize_Browser(64, 36);
        });
        onLibraryThread([&] { sendFrame(f.sink, 64, 36, 64 * 36 * 3); });
        QTRY_VERIFY(f.dlg.hasFrame());
        onLibraryThread([&] {
            // The failure alone counts as a stop; the two calls after it leave the count at one.
            f.sink.OnAsSharefailure(2);
            f.sink.OnApplyDeskTopControlRqst(7);
            f.sink.OnAdmissionControl(1);
        });
        QTRY_COMPARE(f.stops.count(), 1);
        QVERIFY(!f.dlg.hasFrame());
    }

    void callsAfterTheViewerIsGoneAreDropped() {
        AsSinkimpl sink;
        auto* dlg = new AsDlg(nullptr);
        sink.setAsDlg(dlg);
        QObject::connect(&sink, &AsSinkimpl::sgl_OnRecieveData, dlg, &AsDlg::OnRecieveData_Browser);
        onLibraryThread([&] {
            sink.OnStartDeskTop_Browser();
            sink.OnInitialize_Browser(64, 36);
            sendFrame(sink, 64, 36, 64 * 36 * 3);
        });
        // The GUI thread has not run its event loop since the calls were made, so queued ones are
        // still pending here. The sink outlives the viewer it was given.
        delete dlg;
        QCoreApplication::processEvents();  // nothing queued may reach the deleted viewer
    }
};

QTEST_MAIN(AsSinkimplTest)
#include "AsSinkimpl_test.moc"
