/*
 * Drives a small floating video window with synthetic mouse events and toolbar signals, and checks
 * what it shows, what it emits and what happens to its geometry. Mouse input mostly goes through
 * Send, which delivers straight to the window, so press, move and release sequences exercise the
 * region logic that chooses between moving, resizing and doing nothing. Toolbar commands are
 * simulated by emitting the row's own signal, and changes in the main area by calling the window's
 * slots. The last test covers the video area by itself inside a plain parent. Each test builds its
 * own window, so no widget state passes between them.
 */
#include "client/mainwindow/toobbarandlittevideowidget.h"

#include <QtTest>

#include "client/mainwindow/VBoxLayoutWidget.h"
#include "client/mainwindow/VideoWidget.h"
#include "client/mainwindow/vboxlayoutVideowidget.h"
#include "client/support/Screenshot.h"
#include "client/toolbar/MutiFunctionButton.h"
#include "client/toolbar/ToolBarWidget.h"

namespace {
// A mouse event as the window gets it, with the global position the drag follows.
void Send(QWidget& window, QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
    // The global point is worked out from where the window is now, so the same local point maps
    // elsewhere after a drag. With the window's contents at (300, 300), local (100, 80) becomes
    // (400, 380).
    const QPoint global = window.mapToGlobal(local);
    // Qt defines buttons as the state after the event, so callers pass LeftButton for a press and
    // NoButton for a release. A move has no button that caused it, hence NoButton there.
    QMouseEvent event(type, local, global,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    // sendEvent is synchronous: the handler has finished when Send returns, so a test can compare
    // members such as region straight away.
    QApplication::sendEvent(&window, &event);
}
}  // namespace

class ToobbarandlittevideowidgetTest : public QObject {
    Q_OBJECT

private slots:
    void theLittleWindowShowsItsCaptionAboveTheVideo() {
        toobbarandlittevideowidget little(nullptr);
        QVERIFY(little.isWindow());
        QCOMPARE(little.minimumSize(), QSize(180, 146));
        QFont font;
        font.setPointSize(10);
        little.toolbarRow->title = "张三";
        little.toolbarRow->toolBar->setTitle(little.toolbarRow->title, font);
        little.resize(180, 146);
        little.show();
        QVERIFY(QTest::qWaitForWindowExposed(&little));
        // The caption row takes 26 of the 146 pixels and spans the full width, which leaves 120
        // pixels of height below it.
        QCOMPARE(little.toolbarRow->geometry(), QRect(0, 0, 180, 26));
        QCOMPARE(little.toolbarRow->toolBar->width(), 180);
        QVERIFY(SaveScreenshot(&little, "little_video_window"));
        QTest::mousePress(&little, Qt::LeftButton, Qt::NoModifier, QPoint(90, 80));
        QVERIFY(little.pressed);
        QTest::mouseRelease(&little, Qt::LeftButton, Qt::NoModifier, QPoint(90, 80));
        QVERIFY(!little.pressed);
    }

    void eachPlaceHasItsRegion_data() {
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<int>("region");
        // The region number reads as row then column, each from 1 to 3. In the 200 by 150 window
        // of this test, (190, 20) is in the top row and the right column, which gives 13.
        QTest::newRow("toolbar") << QPoint(100, 10) << 12;
        QTest::newRow("middle") << QPoint(100, 80) << 22;
        QTest::newRow("left band") << QPoint(10, 80) << 21;
        QTest::newRow("top left") << QPoint(5, 5) << 11;
        QTest::newRow("top right") << QPoint(190, 20) << 13;
        QTest::newRow("bottom left") << QPoint(10, 140) << 31;
        QTest::newRow("bottom middle") << QPoint(100, 140) << 32;
        QTest::newRow("bottom right") << QPoint(195, 145) << 33;
        QTest::newRow("right band") << QPoint(190, 80) << 23;
    }
    void eachPlaceHasItsRegion() {
        QFETCH(QPoint, place);
        QFETCH(int, region);
        toobbarandlittevideowidget little(nullptr);
        little.resize(200, 150);
        // The window is never shown here: the press alone has to set region, from the local
        // position and the current size.
        Send(little, QEvent::MouseButtonPress, place, Qt::LeftButton);
        QCOMPARE(little.region, region);
        Send(little, QEvent::MouseButtonRelease, place, Qt::NoButton);
        QVERIFY(!little.pressed);
    }

    void draggingMovesOrResizesByRegion() {
        toobbarandlittevideowidget little(nullptr);
        little.setGeometry(300, 300, 200, 150);
        little.show();
        QVERIFY(QTest::qWaitForWindowExposed(&little));
        // The middle drags the window.
        const QRect start = little.geometry();
        Send(little, QEvent::MouseButtonPress, QPoint(100, 80), Qt::LeftButton);
        // The pointer goes from (400, 380) to (410, 385) on the screen, so the window must shift
        // by (10, 5). The release after it is mapped from wherever the window is by then, and must
        // add no further shift.
        Send(little, QEvent::MouseMove, QPoint(110, 85), Qt::LeftButton);
        Send(little, QEvent::MouseButtonRelease, QPoint(110, 85), Qt::NoButton);
        // The window system may apply a move later than the call that asked for it, so the
        // comparison is retried.
        QTRY_COMPARE(little.geometry(), start.translated(10, 5));
        // A side band does nothing.
        const QRect moved = little.geometry();
        Send(little, QEvent::MouseButtonPress, QPoint(10, 80), Qt::LeftButton);
        Send(little, QEvent::MouseMove, QPoint(40, 90), Qt::LeftButton);
        Send(little, QEvent::MouseButtonRelease, QPoint(40, 90), Qt::NoButton);
        QCOMPARE(little.geometry(), moved);
        // The bottom-right corner resizes with the top-left corner fixed.
        Send(little, QEvent::MouseButtonPress, QPoint(195, 145), Qt::LeftButton);
        // From (195, 145) the pointer travels 30 to the right and 20 down, so 200 by 150 grows to
        // 230 by 170.
        Send(little, QEvent::MouseMove, QPoint(225, 165), Qt::LeftButton);
        Send(little, QEvent::MouseButtonRelease, QPoint(225, 165), Qt::NoButton);
        QTRY_COMPARE(little.size(), QSize(230, 170));
        QCOMPARE(little.geometry().topLeft(), moved.topLeft());
    }

    void hoverShowsTheCursorOfThePlace() {
        toobbarandlittevideowidget little(nullptr);
        little.resize(200, 150);
        // No button is held, so this is a hover and not a drag. The top right keeps the plain
        // arrow, while the other two corners tried below get a diagonal resize cursor.
        Send(little, QEvent::MouseMove, QPoint(190, 1), Qt::NoButton);
        QCOMPARE(little.cursor().shape(), Qt::ArrowCursor);
        Send(little, QEvent::MouseMove, QPoint(3, 3), Qt::NoButton);
        QCOMPARE(little.cursor().shape(), Qt::SizeFDiagCursor);
        Send(little, QEvent::MouseMove, QPoint(3, 80), Qt::NoButton);
        QCOMPARE(little.cursor().shape(), Qt::OpenHandCursor);
        Send(little, QEvent::MouseMove, QPoint(5, 145), Qt::NoButton);
        QCOMPARE(little.cursor().shape(), Qt::SizeBDiagCursor);
    }

    void theToolbarCommandsTheWindowAndFollowsTheMainArea() {
        toobbarandlittevideowidget little(nullptr);
        little.resize(200, 150);
        little.show();
        QSignalSpy restore(&little, &toobbarandlittevideowidget::setNormalScreen);
        QSignalSpy type(&little, &toobbarandlittevideowidget::changeLittleVideoTypeSignal);
        QSignalSpy minimise(&little, &toobbarandlittevideowidget::setFormMin);
        // Signals are public functions in Qt, so the test can fire the row's signal without a real
        // click. The window tells commands apart by this text, which must match exactly.
        emit little.toolbarRow->buttonClicked(QStringLiteral("最大化"));
        QCOMPARE(restore.count(), 1);
        QVERIFY(little.isHidden());
        emit little.toolbarRow->buttonClicked(QStringLiteral("最小化"));
        QCOMPARE(minimise.count(), 1);
        emit little.toolbarRow->buttonClicked(QStringLiteral("主讲人视图"));
        QCOMPARE(type.count(), 1);
        // This text is not a view change, so the count stays at the 1 left by the command before
        // it.
        emit little.toolbarRow->buttonClicked(QStringLiteral("自适应"));
        QCOMPARE(type.count(), 1);

        little.onChangeViewModelType(VideoViewModel::ViewModelMaster);
        QCOMPARE(little.toolbarRow->viewButton->currentFunction(), 1);
        little.onChangeFractionFract(VideoViewModel::Fraction16x9);
        QCOMPARE(little.toolbarRow->scaleButton->currentFunction(), 1);
        // A fraction of 2 leaves the button alone: it still shows function 1 from the 16x9 call
        // above.
        little.onChangeFractionFract(VideoViewModel::VideoFraction(2));
        QCOMPARE(little.toolbarRow->scaleButton->currentFunction(), 1);
        QVERIFY(!little.videoArea->showsNames());
        little.videoArea->onDisplayChannelName(2);
        QVERIFY(!little.videoArea->showsNames());
    }

    void theVideoAreaFillsTheWindow() {
        QWidget window;
        window.resize(800, 600);
        VideoWidget* video = new VideoWidget(&window);
        QCOMPARE(video->geometry(), QRect(0, 0, 800, 600));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The video area has to follow its parent's later resizes too, not just take its size at
        // construction.
        window.resize(1024, 700);
        QCOMPARE(video->geometry(), QRect(0, 0, 1024, 700));
        video->onJoinOK();
        QVERIFY(video->m_bJoined);
    }
};

QTEST_MAIN(ToobbarandlittevideowidgetTest)
#include "toobbarandlittevideowidget_test.moc"
