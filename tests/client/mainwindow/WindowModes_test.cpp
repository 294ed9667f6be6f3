/*
 * Drives a joined main form between its layouts: document view, desktop viewer, video area, and
 * the little video window and minimised window, docked in the form or floating on the screen. The
 * tests call the form's methods or send it events, then read back geometry, visibility, parents
 * and flags. A docked window is a child placed by the form's height; a floating one is a top-level
 * window placed by the screen's available area. The order of calls within a test matters, because
 * the docked flag, the toolbar state and the saved window state carry over from step to step.
 */
#include <QScreen>
#include <QtTest>

#include "client/mainwindow/AsDlg.h"
#include "client/mainwindow/Frm_Ds.h"
#include "client/mainwindow/VBoxLayoutWidget.h"
#include "client/mainwindow/VideoWidget.h"
#include "client/mainwindow/minormax.h"
#include "client/mainwindow/toobbarandlittevideowidget.h"
#include "client/support/MainFormFixture.h"
#include "client/toolbar/MyButton.h"
#include "client/toolbar/ToolBarWidget.h"

namespace {

// Docked positions count up from the form's bottom: this height plus 75 with the toolbar shown, or
// plus 15 with it hidden, so showing the toolbar lifts the little window by 60 pixels.
const int kLittleHeight = 146;
const int kBarMadeHeight = 26;  // the minimised window's height as it is made

// The available area of the default screen, where floating small windows go.
QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// A joined window with a document shared, shown at its own size.
struct SharingFixture : MainFormFixture {
    // The base is constructed first, so the form already exists here, and the document reaches a
    // form that has joined.
    SharingFixture() {
        Join();
        form->OnNewDoc(1, 1, nullptr, 0, 1);
    }
    int h() const { return form->height(); }
};

}  // namespace

// Qt Test runs the private slots in the order declared and feeds a slot from the one of the same
// name ending in _data, so the two names must change together.
class WindowModesTest : public QObject {
    Q_OBJECT

private slots:
    // One toolbar name switches the document on, off and on again. Switching it off hides the
    // little window but leaves the docked flag set, so the flag alone does not tell whether that
    // window can be seen.
    void DocumentToggleDocksOnlyAHiddenLittleWindowAndKeepsTheFlagWhenOff() {
        SharingFixture fixture;
        MainForm& form = *fixture.form;
        form.onToorBarButtonClicked("文档共享");
        QVERIFY(form.documentView()->isVisible());
        QVERIFY(form.videoArea()->isHidden());
        QCOMPARE(form.littleVideo()->parentWidget(), &form);
        QCOMPARE(form.littleVideo()->geometry(),
                 QRect(15, fixture.h() - kLittleHeight - 75, 180, 146));
        QVERIFY(form.isDocked());

        form.onToorBarButtonClicked("文档共享");
        QVERIFY(form.documentView()->isHidden());
        QVERIFY(form.littleVideo()->isHidden());
        QVERIFY(form.videoArea()->isVisible());
        QVERIFY(form.isDocked());

        form.onToorBarButtonClicked("文档共享");
        QVERIFY(form.littleVideo()->isVisible());
        QCOMPARE(form.littleVideo()->pos(), QPoint(15, fixture.h() - kLittleHeight - 75));
    }

    // After getChangeLitte the form is hidden and the little window is top-level. Docking it on
    // the document toggle would make it a child of a hidden parent, and Qt would no longer show
    // it.
    void DocumentToggleLeavesAFloatingLittleWindowFloating() {
        SharingFixture fixture;
        MainForm& form = *fixture.form;
        form.getChangeLitte();
        QVERIFY(form.isHidden());
        QVERIFY(form.littleVideo()->isVisible());
        QVERIFY(form.littleVideo()->isWindow());
        QCOMPARE(
            form.littleVideo()->geometry(),
            QRect(available().left() + 15, available().height() - kLittleHeight - 15, 180, 146));
        form.onToorBarButtonClicked("文档共享");
        QVERIFY(form.littleVideo()->isWindow());
        QVERIFY(!form.isDocked());
    }

    // Desktop and document exclude each other: starting one hides the other's view and deselects
    // its button.
    void DesktopToggleGoesFullScreenAndDocks() {
        SharingFixture fixture;
        MainForm& form = *fixture.form;
        form.OnStartDeskTop();
        QCOMPARE(form.windowState(), Qt::WindowFullScreen);
        QVERIFY(form.desktopViewer()->isVisible());
        QVERIFY(form.documentView()->isHidden());
        QVERIFY(!form.documentButton()->isSelected());
        QVERIFY(form.isDocked());
        // The height is read after the switch to full screen, because the little window is placed
        // by the form's new height.
        QCOMPARE(form.littleVideo()->pos(), QPoint(15, form.height() - kLittleHeight - 75));
        form.onToorBarButtonClicked("文档共享");
        QVERIFY(!form.screenButton()->isSelected());
        QVERIFY(form.desktopViewer()->isHidden());
        QVERIFY(form.documentView()->isVisible());
    }

    // getChangeLitte stores the window state before resetting it to normal, and getNormalScreen
    // brings the stored state back along with the video area, undocked.
    void NormalScreenReturnsToFullScreenOnlyBeforeALeaveWasConfirmed() {
        SharingFixture fixture;
        MainForm& form = *fixture.form;
        form.setWindowState(Qt::WindowFullScreen);
        form.getChangeLitte();
        QCOMPARE(form.savedWindowState(), Qt::WindowFullScreen);
        QCOMPARE(form.windowState(), Qt::WindowNoState);
        form.getNormalScreen();
        QVERIFY(form.isVisible());
        QCOMPARE(form.windowState(), Qt::WindowFullScreen);
        QVERIFY(form.videoArea()->isVisible());
        QVERIFY(!form.isDocked());
        QVERIFY(form.littleVideo()->isHidden());

        form.setWindowState(Qt::WindowFullScreen);
        form.getChangeLitte();
        // This time the leave is confirmed while the little window floats, and the form stays in
        // the normal state although full screen was stored again.
        form.leaveConfSubmit();
        QVERIFY(form.isLeaveConfirmed());
        QCOMPARE(form.windowState(), Qt::WindowNoState);
    }

    // Walks through both kinds of minimised window: first the docked one, a child of the form,
    // then the floating one. Each is faded by calling the timer's slot directly, so the test does
    // not wait the five seconds.
    void MinimiseDockedAndFloatingAndFadeAfterTheTimer() {
        SharingFixture fixture;
        MainForm& form = *fixture.form;
        form.onToorBarButtonClicked("文档共享");
        // With the toolbar hidden, the little window comes back from being minimised with a gap of
        // 15 below it, not 75.
        form.getToolbarEvent(false);
        form.getFormMin();
        minormax* docked = form.minimisedWindow();
        QVERIFY(docked);
        QCOMPARE(docked->parentWidget(), &form);
        // Placed by the height it had before it took its own size.
        QCOMPARE(docked->geometry(), QRect(15, form.height() - kBarMadeHeight - 15, 59, 30));
        QVERIFY(form.littleVideo()->isHidden());
        QVERIFY(form.minimiseTimer()->isSingleShot());
        QCOMPARE(form.minimiseTimer()->interval(), 5000);
        form.timerDoneone();
        // Window opacity has an effect on top-level windows only, so the docked window fades
        // through the alpha of its background: 102 of 255 is the same 0.4 that the floating one
        // gets as opacity.
        QCOMPARE(docked->palette().brush(QPalette::Active, form.backgroundRole()).color(),
                 QColor(0, 0, 0, 102));
        QVERIFY(docked->restoreButton()->m_normalImage.endsWith("huanyuan3.png"));
        QVERIFY(docked->maxButton()->m_onImage.endsWith("max2.png"));

        form.getchildWindowEvent();
        QVERIFY(form.littleVideo()->isVisible());
        QCOMPARE(form.littleVideo()->pos(), QPoint(15, form.height() - kLittleHeight - 15));

        // A second minimise makes a new window; the first is no longer moved.
        form.getFormMin();
        QVERIFY(form.minimisedWindow() != docked);
        QPointer<minormax> first = docked;
        // Maximising the video ends docking, which is what lets the next getChangeLitte and
        // getFormMin be checked on a floating window.
        form.getMaxVideoEvent();
        QVERIFY(!form.isDocked());
        QVERIFY(form.videoArea()->isVisible());

        form.getChangeLitte();
        form.getFormMin();
        minormax* floating = form.minimisedWindow();
        QVERIFY(floating->isWindow());
        // As when docked, y comes from the 26 pixels before resizing. The window ends up 30 high,
        // so 11 pixels remain below it rather than 15.
        QCOMPARE(floating->geometry(), QRect(available().left() + 15,
                                             available().height() - kBarMadeHeight - 15, 59, 30));
        QCOMPARE(floating->windowOpacity(), 1.0);
        form.timerDoneone();
        QCOMPARE(floating->windowOpacity(), 0.4);
        form.getchildWindowEvent();
        QCOMPARE(
            form.littleVideo()->geometry(),
            QRect(available().left() + 15, available().height() - kLittleHeight - 15, 180, 146));
    }

    // The toolbar's show and hide events and its enter and leave events must move the docked
    // window alike, between gaps of 75 and 15 below it.
    void DockedWindowsFollowTheToolbarUnlessDraggedAway() {
        SharingFixture fixture;
        MainForm& form = *fixture.form;
        form.onToorBarButtonClicked("文档共享");
        const int h = form.height();
        form.getToolbarEvent(false);
        QCOMPARE(form.littleVideo()->pos(), QPoint(15, h - kLittleHeight - 15));
        QVERIFY(!form.isToolbarShown());
        form.getToolbarEvent(true);
        QCOMPARE(form.littleVideo()->pos(), QPoint(15, h - kLittleHeight - 75));
        QVERIFY(form.isToolbarShown());
        form.getToolbarLeave();
        QCOMPARE(form.littleVideo()->pos(), QPoint(15, h - kLittleHeight - 15));
        form.getToolbarEnter();
        QCOMPARE(form.littleVideo()->pos(), QPoint(15, h - kLittleHeight - 75));

        form.getToolbarEvent(false);
        form.littleVideo()->move(15, 100);  // dragged up by the user
        // Showing the toolbar would put an undragged window at the 75 gap; one found away from its
        // docked place keeps its position.
        form.getToolbarEvent(true);
        QCOMPARE(form.littleVideo()->pos(), QPoint(15, 100));
    }

    void ChangeEventReportsStateCodes_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("maximisedFlag");
        QTest::newRow("full screen") << int(Qt::WindowFullScreen) << 1 << false;
        QTest::newRow("maximised") << int(Qt::WindowMaximized) << 3 << true;
        // A code of -1 marks a state for which no signal is expected; it is not a value the form
        // emits.
        QTest::newRow("minimised") << int(Qt::WindowMinimized) << -1 << false;
    }
    void ChangeEventReportsStateCodes() {
        QFETCH(int, state);
        QFETCH(int, code);
        QFETCH(bool, maximisedFlag);
        MainFormFixture fixture;
        fixture.Join();
        MainForm& form = *fixture.form;
        QSignalSpy codes(&form, &MainForm::sgl_WindwosStateChange);
        form.setWindowState(Qt::WindowStates(state));
        QCOMPARE(codes.count(), code < 0 ? 0 : 1);
        // Taking the entry out empties the spy, so the count of 1 further down belongs to the
        // return to normal alone. After minimising there is nothing to take, yet the return still
        // reports 0.
        if (code >= 0) QCOMPARE(codes.takeFirst().at(0).toInt(), code);
        QCOMPARE(form.videoArea()->m_bMaximized, maximisedFlag);
        form.setWindowState(Qt::WindowNoState);
        QCOMPARE(codes.count(), 1);
        QCOMPARE(codes.takeFirst().at(0).toInt(), 0);
    }

    void ScreenModeRequests_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("state");
        QTest::newRow("normal") << 0 << int(Qt::WindowNoState);
        QTest::newRow("full screen") << 1 << int(Qt::WindowFullScreen);
        QTest::newRow("unknown keeps the state") << 2 << int(Qt::WindowMaximized);
        QTest::newRow("minimised") << 3 << int(Qt::WindowMinimized);
    }
    void ScreenModeRequests() {
        QFETCH(int, mode);
        QFETCH(int, state);
        MainFormFixture fixture;
        fixture.Join();
        MainForm& form = *fixture.form;
        // Starting maximised makes the unknown mode testable: 2 must leave this state alone, while
        // 0, 1 and 3 must each replace it.
        form.setWindowState(Qt::WindowMaximized);
        form.slot_OnScreenModeChange(mode);
        // The whole state is compared, so minimising must drop the maximised flag and not add to
        // it.
        QCOMPARE(int(form.windowState()), state);
        QCOMPARE(form.focusWidget(), &form);
    }

    // The name is cut by its drawn width, not its length: five narrow letters stay whole while
    // four wide characters do not. A cut name keeps its first three characters, as in "Ale..."
    // from "Alexandra Smith".
    void LittleCaption_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("two characters") << "张三"
                                        << "张三等2人";
        QTest::newRow("three characters") << "王小二"
                                          << "王小二等2人";
        QTest::newRow("four characters too wide") << "欧阳小明"
                                                  << "欧阳小...等2人";
        QTest::newRow("five letters that fit") << "alice"
                                               << "alice等2人";
        QTest::newRow("a long latin name") << "Alexandra Smith"
                                           << "Ale...等2人";
    }
    void LittleCaption() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        MainFormFixture fixture;
        fixture.Join(name);
        fixture.form->getUserNum(2);
        QCOMPARE(fixture.form->littleVideo()->toolbarRow->toolBar->title(), caption);
    }

    // A plain mouse move over the form, with no button held, is enough to pull a docked window
    // back when it lies too far outside.
    void MouseMovesKeepTheDockedLittleWindowReachable() {
        SharingFixture fixture;
        MainForm& form = *fixture.form;
        form.onToorBarButtonClicked("文档共享");
        form.littleVideo()->move(form.width() - 10, form.height() - 10);
        QMouseEvent move(QEvent::MouseMove, QPointF(100, 100), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&form, &move);
        QCOMPARE(form.littleVideo()->geometry(), QRect(750, 460, 180, 146));
        // Past the top left corner the limit is -50 on both axes, so 130 of the 180 pixels across
        // and 96 of the 146 down remain inside the form.
        form.littleVideo()->move(-90, -90);
        QApplication::sendEvent(&form, &move);
        QCOMPARE(form.littleVideo()->pos(), QPoint(-50, -50));
    }
};

// QTEST_MAIN supplies main with the application object; the moc include after it is needed because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(WindowModesTest)
#include "WindowModes_test.moc"
