/*
 * Checks the layout, mouse handling and painting of ToolBarWidget. Buttons join a left, centre or
 * right group with a width, and the toolbar then sets their rectangles, passes its mouse events on
 * to them and paints them. Mouse input is therefore sent to the toolbar, while results are read
 * from each button's rect(), look() and repaint signal, or from pixels of a grabbed picture. The
 * button images are solid colours, so a single pixel shows which look was painted.
 */
#include "client/toolbar/ToolBarWidget.h"

#include <QSignalSpy>
#include <QtTest>

#include "client/support/Screenshot.h"
#include "client/support/SolidImageFiles.h"
#include "client/toolbar/MyButton.h"

namespace {

const QColor kNormal(200, 0, 0);
const QColor kOn(0, 200, 0);
const QColor kDown(0, 0, 200);

}  // namespace

class ToolBarWidgetTest : public QObject {
    Q_OBJECT

private:
    // The buttons keep only the strings that make() returns. As a member, this object outlives the
    // toolbars that the tests build on the stack.
    SolidImageFiles m_images;

    // The title doubles as the name that buttonClicked reports. The button is created without a
    // parent, so the caller has to hand it to a toolbar or delete it.
    MyButton* makeButton(const QString& name) {
        auto* button = new MyButton;
        button->setTitle(name, QFont());
        button->m_normalImage = m_images.make("normal", kNormal);
        button->m_onImage = m_images.make("on", kOn);
        button->m_downImage = m_images.make("down", kDown);
        return button;
    }

    // Sent straight to the widget: the cursor of the test platform is not needed.
    static void moveTo(QWidget& widget, const QPoint& point) {
        QMouseEvent move(QEvent::MouseMove, point, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &move);
    }

    static QColor paintedAt(ToolBarWidget& toolbar, const QPoint& point) {
        // grab() renders the widget at the time of the call, so the pixel shows the current look
        // without waiting for a paint event.
        return toolbar.grab().toImage().pixelColor(point);
    }

private slots:
    void groupsPlaceTheirButtonsWithinTheWidth_data() {
        QTest::addColumn<int>("align");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("lefts");
        // Two buttons take 2 * 82 = 164 pixels: (1000 - 164) / 2 = 418, and the second follows at
        // 418 + 82 = 500.
        QTest::newRow("two in the centre")
            << int(ToolBarWidget::AlignCenter) << 2 << QList<int>{418, 500};
        // The right group ends at the toolbar's edge: 1000 - 82 = 918.
        QTest::newRow("one at the right") << int(ToolBarWidget::AlignRight) << 1 << QList<int>{918};
        QTest::newRow("two at the left") << int(ToolBarWidget::AlignLeft) << 2 << QList<int>{0, 82};
        // Three take 246 pixels: (1000 - 246) / 2 = 377, then steps of 82.
        QTest::newRow("three in the centre")
            << int(ToolBarWidget::AlignCenter) << 3 << QList<int>{377, 459, 541};
    }

    void groupsPlaceTheirButtonsWithinTheWidth() {
        QFETCH(int, align);
        QFETCH(int, count);
        QFETCH(QList<int>, lefts);
        ToolBarWidget toolbar(nullptr);
        toolbar.setSize(QSize(1000, 60));
        QList<MyButton*> buttons;
        for (int i = 0; i < count; ++i) {
            buttons << makeButton(QString::number(i));
            toolbar.addButton(buttons.last(), ToolBarWidget::Align(align), 82);
        }
        // Positions are compared only after the last addition, because each one shifts the centre
        // group: the first button sits at 459 when alone, at 418 with two and at 377 with three.
        for (int i = 0; i < count; ++i) {
            QCOMPARE(buttons[i]->rect(), QRect(lefts[i], 0, 82, 60));
        }
    }

    void aWidthTooNarrowForButtonsAndTitleChangesNothing() {
        ToolBarWidget toolbar(nullptr);
        toolbar.setSize(QSize(1000, 60));
        MyButton* first = makeButton("a");
        MyButton* second = makeButton("b");
        toolbar.addButton(first, ToolBarWidget::AlignCenter, 82);
        toolbar.addButton(second, ToolBarWidget::AlignRight, 82);
        QFont font;
        font.setPixelSize(20);
        toolbar.setTitle("Title", font);
        // The least width that fits is two buttons of 82 plus the title's own length.
        const int needed = 164 + toolbar.titleLength();
        // One pixel too few refuses the whole call: the height of 40 isn't taken over either, and
        // the buttons stay at 459 and 918.
        toolbar.setSize(QSize(needed - 1, 40));
        QCOMPARE(toolbar.size(), QSize(1000, 60));
        QCOMPARE(first->rect().x(), 459);
        QCOMPARE(second->rect().x(), 918);
        // An exact fit is accepted, and the right button moves with the new edge.
        toolbar.setSize(QSize(needed, 40));
        QCOMPARE(toolbar.size(), QSize(needed, 40));
        QCOMPARE(second->rect().x(), needed - 82);
    }

    void afterADeleteTheOthersStayUntilTheNextAddOrResize() {
        ToolBarWidget toolbar(nullptr);
        toolbar.setSize(QSize(1000, 60));
        MyButton* first = makeButton("a");
        MyButton* second = makeButton("b");
        toolbar.addButton(first, ToolBarWidget::AlignCenter, 82);
        toolbar.addButton(second, ToolBarWidget::AlignCenter, 82);
        toolbar.delButton(first, ToolBarWidget::AlignCenter);
        // Alone in the centre the second button belongs at 459, but deleting doesn't lay out the
        // group again, so it keeps its place from the pair.
        QCOMPARE(second->rect().x(), 500);
        QSignalSpy clicks(&toolbar, &ToolBarWidget::buttonClicked);
        // Emits the removed button's signal by hand to show that the toolbar no longer passes it
        // on.
        emit first->clicked("a");
        QCOMPARE(clicks.count(), 0);  // disconnected
        // Setting the same size again is enough to bring on a new layout.
        toolbar.setSize(QSize(1000, 60));
        QCOMPARE(second->rect().x(), 459);
        MyButton* third = makeButton("c");
        toolbar.addButton(third, ToolBarWidget::AlignCenter, 82);
        QCOMPARE(second->rect().x(), 418);
        QCOMPARE(third->rect().x(), 500);
        delete first;  // the caller owns it again
    }

    void everyButtonSeesEveryMoveAndALeaveRepaintsOnce() {
        ToolBarWidget toolbar(nullptr);
        toolbar.setSize(QSize(400, 40));
        MyButton* left = makeButton("left");
        MyButton* right = makeButton("right");
        toolbar.addButton(left, ToolBarWidget::AlignLeft, 50);
        toolbar.addButton(right, ToolBarWidget::AlignRight, 50);
        toolbar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&toolbar));
        // The spies start after the window is exposed, so repaints caused by showing it aren't
        // counted.
        QSignalSpy leftPaints(left, &MyButton::repaint);
        QSignalSpy rightPaints(right, &MyButton::repaint);
        QSignalSpy actives(&toolbar, &ToolBarWidget::active);

        moveTo(toolbar, QPoint(10, 10));
        moveTo(toolbar, QPoint(20, 10));
        QCOMPARE(left->look(), int(MyButton::LookOn));
        QCOMPARE(leftPaints.count(), 2);   // every move over it
        QCOMPARE(rightPaints.count(), 0);  // never entered: nothing to undo
        QCOMPARE(actives.count(), 2);

        moveTo(toolbar, QPoint(200, 10));
        moveTo(toolbar, QPoint(210, 10));
        QCOMPARE(left->look(), int(MyButton::LookNormal));
        QCOMPARE(leftPaints.count(), 3);  // one for the leave, however many moves follow

        // The right button covers x = 350 to 399, so this move is its first entry and its first
        // repaint; the leave below brings the second.
        moveTo(toolbar, QPoint(380, 10));
        QCOMPARE(right->look(), int(MyButton::LookOn));
        QSignalSpy inactives(&toolbar, &ToolBarWidget::inactive);
        QEvent leave(QEvent::Leave);
        // Leaving the toolbar resets the button under the mouse and emits inactive, with no
        // further move needed.
        QApplication::sendEvent(&toolbar, &leave);
        QCOMPARE(right->look(), int(MyButton::LookNormal));
        QCOMPARE(rightPaints.count(), 2);
        QCOMPARE(inactives.count(), 1);
    }

    void aPressOutsideAndAReleaseInsideClicks() {
        ToolBarWidget toolbar(nullptr);
        toolbar.setSize(QSize(400, 40));
        MyButton* button = makeButton("设置");
        toolbar.addButton(button, ToolBarWidget::AlignLeft, 50);
        toolbar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&toolbar));
        QSignalSpy clicks(&toolbar, &ToolBarWidget::buttonClicked);
        // The press misses the button, which ends at x = 49. The release over it clicks all the
        // same: a click depends on where the button is released, not on where it was pressed.
        QTest::mousePress(&toolbar, Qt::LeftButton, Qt::NoModifier, QPoint(300, 10));
        QCOMPARE(button->look(), int(MyButton::LookNormal));
        QTest::mouseRelease(&toolbar, Qt::LeftButton, Qt::NoModifier, QPoint(49, 39));  // edge
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.at(0).at(0).toString(), QString("设置"));
        // The mouse is still over the button after the release, so the look is the hover one, not
        // the normal one.
        QCOMPARE(button->look(), int(MyButton::LookOn));
        QTest::mouseRelease(&toolbar, Qt::LeftButton, Qt::NoModifier, QPoint(51, 10));
        QCOMPARE(clicks.count(), 1);
    }

    void aSelectedButtonKeepsItsDownLookOnlyWithTheKeepingFlag_data() {
        QTest::addColumn<bool>("keep");
        QTest::addColumn<QColor>("afterLeave");
        // Both rows select the button first; the flag decides only what is painted once the mouse
        // has left.
        QTest::newRow("keeping") << true << kDown;
        QTest::newRow("not keeping") << false << kNormal;
    }

    void aSelectedButtonKeepsItsDownLookOnlyWithTheKeepingFlag() {
        QFETCH(bool, keep);
        QFETCH(QColor, afterLeave);
        ToolBarWidget toolbar(nullptr);
        toolbar.setSize(QSize(400, 40));
        MyButton* button = makeButton("b");
        button->m_keepSelected = keep;
        toolbar.addButton(button, ToolBarWidget::AlignLeft, 50);
        toolbar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&toolbar));
        button->ChanggeSelectState(true);
        moveTo(toolbar, QPoint(10, 10));
        // Hovering wins over the selection in both rows. (25, 20) is the middle of the 50 x 40
        // button.
        QCOMPARE(paintedAt(toolbar, QPoint(25, 20)), kOn);
        moveTo(toolbar, QPoint(300, 10));
        QCOMPARE(paintedAt(toolbar, QPoint(25, 20)), afterLeave);
        button->ChanggeSelectState(false);
        // Clearing the selection brings back the normal picture without another mouse event.
        QCOMPARE(paintedAt(toolbar, QPoint(25, 20)), kNormal);
    }

    void aToolbarShowsItsTitleAndItsThreeGroups() {
        ToolBarWidget toolbar(nullptr);
        toolbar.m_background = m_images.make("bar", QColor(46, 46, 46), 3, 3);
        toolbar.setSize(QSize(600, 52));
        QFont font("Noto Sans CJK SC");
        font.setPointSize(14);
        toolbar.setTitle("网络视频会议", font);
        const QColor looks[] = {QColor(80, 161, 255), QColor(120, 200, 120), QColor(230, 120, 60)};
        const ToolBarWidget::Align aligns[] = {ToolBarWidget::AlignLeft, ToolBarWidget::AlignCenter,
                                               ToolBarWidget::AlignRight};
        // Index 0 takes the centre entry just like index 1, so the centre gets two buttons and the
        // right group one.
        for (int i = 0; i < 3; ++i) {
            auto* button = new MyButton;
            button->m_normalImage = m_images.make(QString("look%1").arg(i), looks[i], 80, 52);
            // the left group starts at 0, under the title: keep it empty there
            toolbar.addButton(button, aligns[i == 0 ? 1 : i], 80);
        }
        toolbar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&toolbar));
        QVERIFY(SaveScreenshot(&toolbar, "toolbar"));
        const QImage painted = toolbar.grab().toImage();
        QCOMPARE(painted.pixelColor(230, 26), looks[0]);  // centre pair from (600 - 160) / 2
        // The second button of the pair starts at 220 + 80 = 300.
        QCOMPARE(painted.pixelColor(310, 26), looks[1]);
        // The right button starts at 600 - 80 = 520.
        QCOMPARE(painted.pixelColor(560, 26), looks[2]);
        bool titleDrawn = false;
        // The area searched ends well before the first button at x = 220, and the background has a
        // lightness of 46, so a value above 200 can only come from the title.
        for (int x = 18; x < 120 && !titleDrawn; ++x)
            for (int y = 10; y < 45 && !titleDrawn; ++y)
                titleDrawn = painted.pixelColor(x, y).lightness() > 200;
        QVERIFY(titleDrawn);
    }

    void theBackgroundIsStretchedOverTheWholeWidget() {
        ToolBarWidget toolbar(nullptr);
        // The picture is only 3 x 3, so the last corner (299, 39) gets its colour only if the
        // picture is stretched.
        toolbar.m_background = m_images.make("background", QColor(10, 20, 30), 3, 3);
        toolbar.setSize(QSize(300, 40));
        QImage painted = toolbar.grab().toImage();
        QCOMPARE(painted.pixelColor(0, 0), QColor(10, 20, 30));
        QCOMPARE(painted.pixelColor(299, 39), QColor(10, 20, 30));
    }
};

QTEST_MAIN(ToolBarWidgetTest)
#include "ToolBarWidget_test.moc"
