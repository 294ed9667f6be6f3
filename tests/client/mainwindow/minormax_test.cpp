/*
 * Exercises the small minimised bar on its own, without a main form: which part of it a press
 * falls in and whether that part drags it, what its two buttons emit, and how it dims and
 * brightens. Mouse and enter or leave events are mostly built by hand and delivered at once, so
 * results can be read straight after each call. Dragging depends on the sequence press, moves,
 * release, with the bar's current position feeding into the next event.
 */
#include "client/mainwindow/minormax.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include "client/support/Screenshot.h"
#include "client/toolbar/MyButton.h"
#include "client/toolbar/ToolBarWidget.h"

namespace {

// The screen point is worked out from where the bar is now, so the same local point gives another
// screen point once the bar has moved. For a move, button is NoButton and held carries what is
// down; for a release it is the other way round.
void sendMouse(QWidget& bar, QEvent::Type type, const QPoint& local, Qt::MouseButton button,
               Qt::MouseButtons held) {
    const QPointF screen = bar.mapToGlobal(local);
    QMouseEvent event(type, local, local, screen, button, held, Qt::NoModifier);
    QApplication::sendEvent(&bar, &event);
}

}  // namespace

// The bar is 59 x 26 as built: bands of 20 pixels leave columns 0-19, 20-39 and 40-58, and
// being less than 40 pixels high it has no middle row.
class MinormaxTest : public QObject {
    Q_OBJECT

private slots:
    // The region is a row digit followed by a column digit, and 0 when the press is not taken. The
    // presses sit on the band edges: x 19 is column 1 and x 20 column 2, x 39 is column 2 and x 40
    // column 3. With 26 pixels of height, y 20 already belongs to row 3, so (19, 20) gives 31.
    void pressesFallIntoZonesAndOnlySideColumnsDrag_data() {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("region");
        QTest::addColumn<bool>("moves");
        QTest::newRow("left band, top") << QPoint(5, 5) << int(Qt::LeftButton) << 11 << true;
        QTest::newRow("left band, y 20") << QPoint(19, 20) << int(Qt::LeftButton) << 31 << true;
        QTest::newRow("middle, top") << QPoint(20, 5) << int(Qt::LeftButton) << 12 << false;
        QTest::newRow("middle, bottom") << QPoint(39, 25) << int(Qt::LeftButton) << 32 << false;
        QTest::newRow("right band, top") << QPoint(40, 2) << int(Qt::LeftButton) << 13 << true;
        QTest::newRow("right band, bottom") << QPoint(58, 21) << int(Qt::LeftButton) << 33 << true;
        QTest::newRow("right button in the left band")
            << QPoint(5, 5) << int(Qt::RightButton) << 0 << false;
    }

    // Only the left button sets the pressed state, and only columns 1 and 3 turn the following
    // moves into a drag.
    void pressesFallIntoZonesAndOnlySideColumnsDrag() {
        QFETCH(QPoint, press);
        QFETCH(int, button);
        QFETCH(int, region);
        QFETCH(bool, moves);
        minormax bar(nullptr);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QCOMPARE(bar.size(), QSize(59, 26));
        const QPoint start = bar.pos();
        const auto pressed = Qt::MouseButton(button);
        sendMouse(bar, QEvent::MouseButtonPress, press, pressed, pressed);
        QCOMPARE(bar.region(), region);
        QCOMPARE(bar.isPressed(), pressed == Qt::LeftButton);
        sendMouse(bar, QEvent::MouseMove, press + QPoint(30, 40), Qt::NoButton, pressed);
        sendMouse(bar, QEvent::MouseMove, press + QPoint(30, 40) + QPoint(7, -3) - QPoint(30, 40),
                  Qt::NoButton, pressed);  // the bar moved: the same point is 30, 40 further
        // The two steps add up on screen: 30 + 7 across and 40 - 3 down, so a dragged bar is 37
        // further both ways.
        QCOMPARE(bar.pos(), moves ? start + QPoint(37, 37) : start);
        sendMouse(bar, QEvent::MouseButtonRelease, press, pressed, Qt::NoButton);
        QVERIFY(!bar.isPressed());
        QCOMPARE(bar.size(), QSize(59, 26));  // nothing resizes it
    }

    void eachButtonEmitsOnceAndClosesTheBarWithoutDeletingIt_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<bool>("maximise");
        // In the toolbar at (5, 0): the two 25-pixel buttons are centred in its 53 pixels.
        QTest::newRow("还原") << 13 << false;
        QTest::newRow("最大化") << 38 << true;
    }

    void eachButtonEmitsOnceAndClosesTheBarWithoutDeletingIt() {
        QFETCH(int, x);
        QFETCH(bool, maximise);
        // The pointer turns null if the bar is deleted, which separates a closed bar from a
        // destroyed one. The bar has no parent, so the test frees it at the end.
        QPointer<minormax> bar = new minormax(nullptr);
        bar->show();
        QSignalSpy restores(bar.data(), &minormax::setChildParentEvent);
        QSignalSpy maximises(bar.data(), &minormax::setMaxVideoEvent);
        QTest::mouseClick(bar->toolBar(), Qt::LeftButton, Qt::NoModifier, QPoint(x, 13));
        // Both signals are counted for each button, so a click that emitted the other signal as
        // well would fail.
        QCOMPARE(maximises.count(), maximise ? 1 : 0);
        QCOMPARE(restores.count(), maximise ? 0 : 1);
        QVERIFY(bar->isHidden());
        QCoreApplication::processEvents();
        QVERIFY(!bar.isNull());
        delete bar;
    }

    void otherNamesDoNothing() {
        minormax bar(nullptr);
        bar.show();
        QSignalSpy restores(&bar, &minormax::setChildParentEvent);
        QSignalSpy maximises(&bar, &minormax::setMaxVideoEvent);
        // The slot is called directly because neither button carries this name. Counts cannot be
        // negative, so a sum of 0 means neither signal came.
        bar.onToorBarButtonClicked("关闭");
        QVERIFY(bar.isVisible());
        QCOMPARE(restores.count() + maximises.count(), 0);
    }

    void itDimsWhileTheMouseIsAwayAndBrightensWhenItComesBack() {
        minormax bar(nullptr);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        bar.resize(96,
                   33);  // a little larger than built, to show the dark frame around the buttons
        QVERIFY(SaveScreenshot(&bar, "minimised_bar"));
        // The leave and enter events are sent by hand, so the result does not rest on where the
        // real pointer is.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&bar, &leave);
        QVERIFY(SaveScreenshot(&bar, "minimised_bar_away"));
        QCOMPARE(bar.windowOpacity(), 0.4);
        QCOMPARE(bar.restoreButton()->m_normalImage, QString(":/src/skin/lessvideo/huanyuan3.png"));
        QCOMPARE(bar.maxButton()->m_normalImage, QString(":/src/skin/lessvideo/max3.png"));
        // The hover picture keeps its usual file while the bar is dimmed; just the normal pictures
        // change to the 3 set and the toolbar loses its background.
        QCOMPARE(bar.maxButton()->m_onImage, QString(":/src/skin/lessvideo/max2.png"));
        QCOMPARE(bar.toolBar()->m_background, QString());
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(&bar, &enter);
        // Entering must undo every part of the dimming: opacity, both normal pictures and the
        // toolbar background.
        QCOMPARE(bar.windowOpacity(), 1.0);
        QCOMPARE(bar.restoreButton()->m_normalImage, QString(":/src/skin/lessvideo/huanyuan1.png"));
        QCOMPARE(bar.maxButton()->m_normalImage, QString(":/src/skin/lessvideo/max1.png"));
        QCOMPARE(bar.toolBar()->m_background, QString(":/src/skin/lessvideo/Notransp.png"));
    }
};

QTEST_MAIN(MinormaxTest)
#include "minormax_test.moc"
