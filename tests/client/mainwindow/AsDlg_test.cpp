/*
 * Calls the slots of AsDlg directly and checks how its frame, control bar and full-screen flag
 * change. The picture tests share one path: build an AsFrame, hand it to OnRecieveData_Browser,
 * grab the widget into an image and compare chosen pixels with kPicture or kBackground. The bar is
 * hidden before those grabs, because a grab includes child widgets and the bar would cover the top
 * of the picture. All calls come from the GUI thread, so their effects are checked without
 * waiting.
 */
#include "client/mainwindow/AsDlg.h"

#include <QCursor>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include "client/support/DesktopFrames.h"

namespace {

// Has to match the colour the viewer fills its bars with, since the pixels are compared exactly.
const QColor kBackground(30, 30, 30);
const QColor kPicture(200, 40, 10);

// Only the bytes are cut to length; the frame still claims the full width and height. That is how
// a test gets a frame whose data is too short for its size. A length beyond the data leaves it
// whole.
AsFrame frameOf(int width, int height, int length) {
    AsFrame frame;
    frame.bytes = DesktopFrames::solid(width, height, kPicture).left(length);
    frame.width = width;
    frame.height = height;
    return frame;
}

}  // namespace

class AsDlgTest : public QObject {
    Q_OBJECT

private slots:
    void theViewerLetterboxesTheFrame_data() {
        QTest::addColumn<QSize>("viewer");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QRect>("picture");
        // 1280 x 720 into 1000 x 400: width 1280 * 400 / 720 = 711, bars of (1000 - 711) / 2.
        QTest::newRow("wider viewer")
            << QSize(1000, 400) << QSize(1280, 720) << QRect(144, 0, 711, 400);
        // into 400 x 1000: height 720 * 400 / 1280 = 225, bars of (1000 - 225) / 2.
        QTest::newRow("taller viewer")
            << QSize(400, 1000) << QSize(1280, 720) << QRect(0, 387, 400, 225);
        // Both are 16:9, so the picture fills the viewer and the test skips both of its bar
        // checks.
        QTest::newRow("same aspect")
            << QSize(640, 360) << QSize(1280, 720) << QRect(0, 0, 640, 360);
    }

    // Rows of a width short of a multiple of 4 end in padding: read with the padded stride,
    // the picture stands upright in the right colours down to its last row.
    void aPaddedPictureIsReadRowByRow() {
        // 66 pixels take 198 bytes, which the frame pads to 200. A width such as 64 takes 192
        // bytes, already a multiple of 4, and would not exercise the padding.
        const int width = 66, height = 40;
        const QColor left(220, 20, 20), right(20, 20, 220);
        AsFrame frame;
        frame.width = width;
        frame.height = height;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const QColor& c = x < width / 2 ? left : right;
                frame.bytes.append(char(c.red())).append(char(c.green())).append(char(c.blue()));
            }
            frame.bytes.append(QByteArray(AsFrame::rowBytes(width) - width * 3, '\0'));
        }
        QCOMPARE(frame.bytes.size(), (66 * 3 + 2) * 40);
        AsDlg dlg(nullptr);
        dlg.resize(width, height);
        dlg.controlBar()->hide();
        dlg.OnRecieveData_Browser(frame);
        const QImage painted = dlg.grab().toImage();
        // Near the bottom a wrong stride shows clearly. Read with 198 bytes a row, row 38 would
        // start at byte 7524 instead of 7600, and x = 5 would land around pixel 46 of row 37, in
        // the right half.
        QCOMPARE(painted.pixelColor(5, height - 2), left);
        QCOMPARE(painted.pixelColor(width - 5, height - 2), right);
        QCOMPARE(painted.pixelColor(5, 1), left);
    }

    void theViewerLetterboxesTheFrame() {
        QFETCH(QSize, viewer);
        QFETCH(QSize, frame);
        QFETCH(QRect, picture);
        AsDlg dlg(nullptr);
        dlg.resize(viewer);
        dlg.controlBar()->hide();
        dlg.OnRecieveData_Browser(
            frameOf(frame.width(), frame.height(), frame.width() * frame.height() * 3));
        const QImage painted = dlg.grab().toImage();
        const QPoint inside = picture.center();
        QCOMPARE(painted.pixelColor(inside), kPicture);
        // QRect's bottomRight is the last pixel inside the rectangle, so these two checks pin the
        // picture's edges exactly.
        QCOMPARE(painted.pixelColor(picture.topLeft()), kPicture);
        QCOMPARE(painted.pixelColor(picture.bottomRight()), kPicture);
        // For the wider viewer, right() is 144 + 711 - 1 = 854 and the first bar pixel is 855. The
        // check at right() + 2 = 856 leaves one pixel of tolerance for rounding on that side,
        // while the left edge at 143 has none.
        if (picture.left() > 0) {
            QCOMPARE(painted.pixelColor(picture.left() - 1, inside.y()), kBackground);
            QCOMPARE(painted.pixelColor(0, inside.y()), kBackground);
            QCOMPARE(painted.pixelColor(viewer.width() - 1, inside.y()), kBackground);
            QCOMPARE(painted.pixelColor(picture.right() + 2, inside.y()), kBackground);
        }
        if (picture.top() > 0) {
            QCOMPARE(painted.pixelColor(inside.x(), picture.top() - 1), kBackground);
            QCOMPARE(painted.pixelColor(inside.x(), viewer.height() - 1), kBackground);
            QCOMPARE(painted.pixelColor(inside.x(), picture.bottom() + 2), kBackground);
        }
    }

    void framesWithoutAWholePictureShowOnlyTheBackground_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("painted");
        QTest::newRow("before any size") << 0 << 0 << 300 << false;
        // 64 x 36 needs 192 * 36 = 6912 bytes. With 6911 nothing is painted, not even the rows
        // that are complete.
        QTest::newRow("one byte short") << 64 << 36 << 64 * 36 * 3 - 1 << false;
        QTest::newRow("empty") << 64 << 36 << 0 << false;
        QTest::newRow("whole") << 64 << 36 << 64 * 36 * 3 << true;
    }

    void framesWithoutAWholePictureShowOnlyTheBackground() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, length);
        QFETCH(bool, painted);
        AsDlg dlg(nullptr);
        dlg.resize(640, 360);
        dlg.controlBar()->hide();
        // The data is cut from a 64 x 36 picture in each row; the size is then overwritten, so the
        // first row carries 300 bytes of real colour but no size.
        AsFrame frame = frameOf(64, 36, length);
        frame.width = width;
        frame.height = height;
        dlg.OnRecieveData_Browser(frame);
        // hasFrame() tells that a frame was delivered, not that it can be painted: it holds for
        // the empty and the short frame as well.
        QVERIFY(dlg.hasFrame());
        QCOMPARE(dlg.grab().toImage().pixelColor(320, 180), painted ? kPicture : kBackground);
    }

    void startShowsTheBarAndEachStopDropsTheFrameAndSaysSo() {
        AsDlg dlg(nullptr);
        dlg.resize(640, 360);
        QSignalSpy starts(&dlg, &AsDlg::sgl_startDeskTop);
        QSignalSpy stops(&dlg, &AsDlg::sgl_stopDeskTop);
        // Hidden first, so that the bar seen after the start was brought back by the start itself.
        dlg.controlBar()->hide();
        dlg.OnBtnClick(false);
        dlg.OnStartDeskTop_Browser();
        QCOMPARE(starts.count(), 1);
        QVERIFY(!dlg.controlBar()->isHidden());
        QVERIFY(dlg.isFullScreenFlag());
        dlg.OnInitialize_Browser(64, 36);
        dlg.OnRecieveData_Browser(frameOf(64, 36, 64 * 36 * 3));
        dlg.OnStopDeskTop_Browser();
        QVERIFY(!dlg.hasFrame());
        // A stop without a frame is still announced, so whoever listens to sgl_stopDeskTop has to
        // cope with repeats.
        dlg.OnStopDeskTop_Browser();
        QCOMPARE(stops.count(), 2);
        dlg.controlBar()->hide();
        QCOMPARE(dlg.grab().toImage().pixelColor(320, 180), kBackground);
    }

    void theButtonAndTheWindowStateSwitchTheFullScreenFlag() {
        AsDlg dlg(nullptr);
        QSignalSpy modes(&dlg, &AsDlg::sgl_isFullScreen);
        // The first click leaves the flag off and the second turns it on; each emits
        // sgl_isFullScreen with the new flag as 0 or 1.
        QTest::mouseClick(dlg.fullScreenButton(), Qt::LeftButton);
        QVERIFY(!dlg.isFullScreenFlag());
        QTest::mouseClick(dlg.fullScreenButton(), Qt::LeftButton);
        QVERIFY(dlg.isFullScreenFlag());
        QCOMPARE(modes.count(), 2);
        QCOMPARE(modes.at(0).at(0).toInt(), 0);
        QCOMPARE(modes.at(1).at(0).toInt(), 1);
        // Of the values tried, 0 and 2 clear the flag while 1, 3 and 7 set it. The order makes the
        // flag change both ways.
        const QList<QPair<int, bool>> states{{0, false}, {2, false}, {1, true},
                                             {0, false}, {3, true},  {7, true}};
        for (const auto& state : states) {
            dlg.onWindowStateChange(state.first);
            QCOMPARE(dlg.isFullScreenFlag(), state.second);
        }
        // Still the two signals from the clicks: a window state change updates the flag silently,
        // so it is not reported as a user's switch.
        QCOMPARE(modes.count(), 2);
    }

    void theBarFollowsTheMouseAndHidesWhenItRests() {
        AsDlg dlg(nullptr);
        dlg.resize(800, 600);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.controlBar()->width(), 800);
        QCOMPARE(dlg.barTimer()->interval(), 5000);
        dlg.onMouseLeave();
        QVERIFY(dlg.controlBar()->isHidden());
        QVERIFY(!dlg.barTimer()->isActive());

        const QPoint onBar(400, 20);
        // The event alone would not move the real cursor, and OnTimer gets no position passed in,
        // so the cursor is placed as well. Later steps move only the cursor before they call
        // OnTimer.
        QCursor::setPos(dlg.mapToGlobal(onBar));
        QMouseEvent move(QEvent::MouseMove, onBar, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&dlg, &move);
        QVERIFY(!dlg.controlBar()->isHidden());
        QVERIFY(dlg.barTimer()->isActive());
        // Called directly instead of waiting out the 5000 ms interval.
        dlg.OnTimer();  // five seconds on, the mouse still resting on the bar
        QVERIFY(dlg.controlBar()->isHidden());

        dlg.onMainToolbarEvent(false);
        QVERIFY(dlg.controlBar()->isHidden());
        // Passing true shows the bar and also restarts its timer, so a bar opened this way can
        // hide again; false has just left it hidden.
        dlg.onMainToolbarEvent(true);
        QVERIFY(!dlg.controlBar()->isHidden());
        QVERIFY(dlg.barTimer()->isActive());
        QCursor::setPos(dlg.mapToGlobal(QPoint(410, 20)));
        dlg.OnTimer();  // moved on the bar since the last move: it stays
        QVERIFY(!dlg.controlBar()->isHidden());
        QCursor::setPos(dlg.mapToGlobal(QPoint(400, 300)));
        dlg.OnTimer();  // below the bar
        QVERIFY(dlg.controlBar()->isHidden());
        dlg.onMouseEnter();
        QVERIFY(!dlg.controlBar()->isHidden());
    }
};

QTEST_MAIN(AsDlgTest)
#include "AsDlg_test.moc"
