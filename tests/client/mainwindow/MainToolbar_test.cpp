/*
 * Drives a joined conference window through its toolbar and checks what reaches the fake library,
 * which views show and how the buttons look. Each test builds its own MainFormFixture and joins
 * before it touches the form, so it starts from a fresh window. Input comes as mouse clicks on the
 * toolbar, as direct calls of the slot that takes a button's name, and as calls of the slots that
 * report documents, desktops, counts and camera changes. Results are read from the form's
 * accessors, the buttons' image and bubble fields, and the calls FakeSdk recorded.
 */
#include <QCursor>
#include <QLabel>
#include <QtTest>

#include "client/chat/ChatDlg.h"
#include "client/mainwindow/AsDlg.h"
#include "client/mainwindow/Frm_Ds.h"
#include "client/mainwindow/VBoxLayoutWidget.h"
#include "client/mainwindow/VideoWidget.h"
#include "client/mainwindow/toobbarandlittevideowidget.h"
#include "client/roster/Frm_UserInfo.h"
#include "client/settings/SetDialog.h"
#include "client/support/MainFormFixture.h"
#include "client/support/Screenshot.h"
#include "client/toolbar/BubbleButton.h"
#include "client/toolbar/MutiFunctionButton.h"
#include "client/toolbar/ToolBarHolder.h"
#include "client/toolbar/ToolBarWidget.h"

namespace {

// The buttons are painted areas of the toolbar, not widgets, so the click goes to the toolbar
// itself at the middle of the button's rectangle.
void click(ToolBarWidget* toolbar, MyButton* button) {
    QTest::mouseClick(toolbar, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

// Returns the whole history since the join, arguments included, as in "OpenAudio(1)". As a
// QStringList, a mismatch in QCOMPARE tells which entry differs.
QStringList callsNamed(const char* prefix) {
    QStringList calls;
    for (const std::string& call : FakeSdk::CallsNamed(prefix))
        calls << QString::fromStdString(call);
    return calls;
}

}  // namespace

class MainToolbarTest : public QObject {
    Q_OBJECT

private slots:
    // Nothing opens the microphone or the camera at a join, so their buttons offer to open
    // them.
    void ButtonsSitInTheirGroupsAndStartWithTheClosedMicrophoneAndTheOpenVideo() {
        MainFormFixture fixture;
        fixture.Join();
        MainForm& form = *fixture.form;
        QCOMPARE(form.videoButton()->currentFunction(), 1);  // "打开视频"
        // Only the end of the path is compared, so the test does not depend on where the images
        // are kept.
        QVERIFY(form.audioButton()->m_normalImage.endsWith("maintoolbar/normal/dkyp.png"));
        QVERIFY(form.videoButton()->m_normalImage.endsWith("maintoolbar/normal/dksp.png"));
        QCOMPARE(form.chatButton()->name(), QString("聊天"));
        QCOMPARE(form.participantButton()->name(), QString("人员列表"));
        // From left to right: audio, video, chat. The second check takes the video button's right
        // edge, so those two may not overlap either.
        QVERIFY(form.audioButton()->rect().x() < form.videoButton()->rect().x());
        QVERIFY(form.videoButton()->rect().right() < form.chatButton()->rect().x());
        QCOMPARE(form.chatButton()->rect().width(), 82);
        // A null QImage means the path leads to no readable picture, which a comparison of paths
        // would not notice.
        QVERIFY(!QImage(form.chatButton()->m_normalImage).isNull());
        QVERIFY(!QImage(form.toolBar()->m_background).isNull());
    }

    void AudioButtonOpensThenClosesAndShowsTheOtherImages() {
        MainFormFixture fixture;
        fixture.Join();
        MainForm& form = *fixture.form;
        click(form.toolBar(), form.audioButton());
        QCOMPARE(callsNamed("OpenAudio"), QStringList({"OpenAudio(1)"}));
        QVERIFY(form.audioButton()->m_normalImage.endsWith("normal/gbyp.png"));
        QVERIFY(form.audioButton()->m_onImage.endsWith("on/gbyp.png"));
        // The second click has to send 0 after the 1, and the history grows to two entries.
        click(form.toolBar(), form.audioButton());
        QCOMPARE(callsNamed("OpenAudio"), QStringList({"OpenAudio(1)", "OpenAudio(0)"}));
        QVERIFY(form.audioButton()->m_normalImage.endsWith("normal/dkyp.png"));
    }

    void VideoButtonOpensThenClosesTheCamera() {
        MainFormFixture fixture;
        fixture.Join();
        MainForm& form = *fixture.form;
        click(form.toolBar(), form.videoButton());
        QCOMPARE(callsNamed("OpenMyVideo"), QStringList({"OpenMyVideo()"}));
        // The first click must open only; a close sent along with it would show here.
        QVERIFY(callsNamed("CloseMyVideo").isEmpty());
        click(form.toolBar(), form.videoButton());
        QCOMPARE(callsNamed("CloseMyVideo"), QStringList({"CloseMyVideo()"}));
        // The video area reports its own camera; the button follows it.
        form.onCloseMyVideo();
        // Function 1 offers to open the camera and 0 to close it, so a report of a closed camera
        // brings back the 1 the button has after a join.
        QCOMPARE(form.videoButton()->currentFunction(), 1);
        form.onOpenMyVideo();
        QCOMPARE(form.videoButton()->currentFunction(), 0);
    }

    void SettingsMakesOneDialogAndParticipantListGetsTheMaximum() {
        MainFormFixture fixture;
        // 25 is the maximum the participant list shows after the slash in its count.
        fixture.Join(QStringLiteral("张三"), 25);
        MainForm& form = *fixture.form;
        form.onToorBarButtonClicked("设置");
        form.onToorBarButtonClicked("设置");
        // Counts the dialogs below the form: a second one made by the second press would give 2.
        QCOMPARE(form.findChildren<SetDialog*>().size(), 1);
        QVERIFY(form.settingsDialog()->isVisible());
        form.onToorBarButtonClicked("人员列表");
        QVERIFY(form.participantList()->isVisible());
        QVERIFY(form.participantList()->CountLabel()->text().endsWith("/25"));
        form.onToorBarButtonClicked("聊天");
        QVERIFY(form.chatWindow()->isVisible());
        // A name that belongs to no button must be passed over; the call only has to return.
        form.onToorBarButtonClicked("没有这个按钮");
    }

    void DocumentButtonComesWithTheFirstDocumentAndGoesWithTheLast() {
        MainFormFixture fixture;
        fixture.Join();
        MainForm& form = *fixture.form;
        form.OnNewDoc(1, 1, nullptr, 0, 1);
        MyButton* button = form.documentButton();
        QVERIFY(button);
        QVERIFY(button->m_keepSelected);
        QVERIFY(form.documentView()->isHidden());  // the switch setting is off
        form.OnNewDoc(1, 2, nullptr, 0, 1);
        // The same pointer: the second document uses the button the first one brought.
        QCOMPARE(form.documentButton(), button);
        // With 2 the setting is on, so the next document brings its view forward and selects the
        // button, which the first document did not do.
        form.slot_Configure_OnSwitchDocViewChange(2);
        form.OnNewDoc(1, 3, nullptr, 0, 1);
        QVERIFY(form.documentView()->isVisible());
        QVERIFY(button->isSelected());
        // From here on only the form is asked; the saved button pointer is not used once the
        // button has been taken away.
        form.OnHaveNoDoc();
        QVERIFY(!form.documentButton());
        QVERIFY(form.documentView()->isHidden());
        QVERIFY(form.videoArea()->isVisible());
    }

    void DesktopButtonBringsTheViewerFullScreenOnceAndStopRemovesIt() {
        MainFormFixture fixture;
        fixture.Join();
        MainForm& form = *fixture.form;
        form.OnStartDeskTop();
        MyButton* button = form.screenButton();
        QVERIFY(button && button->isSelected());
        QVERIFY(form.desktopViewer()->isVisible());
        QVERIFY(form.videoArea()->isHidden());
        // An exact comparison: another state flag left beside full screen would fail it.
        QCOMPARE(form.windowState(), Qt::WindowFullScreen);
        form.OnStartDeskTop();  // already selected: nothing changes
        QCOMPARE(form.screenButton(), button);
        QVERIFY(button->isSelected());
        QVERIFY(form.desktopViewer()->isVisible());
        form.OnStopDeskTop();
        QVERIFY(!form.screenButton());
        QVERIFY(form.desktopViewer()->isHidden());
        QVERIFY(form.videoArea()->isVisible());
    }

    void UnreadBubble_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        // Whether both bubble pictures are set; a count of 0 leaves text and pictures empty.
        QTest::addColumn<bool>("images");
        QTest::newRow("none") << 0 << "" << false;
        QTest::newRow("one digit") << 7 << "7" << true;
        QTest::newRow("two digits") << 42 << "42" << true;
        QTest::newRow("three digits") << 123 << "123" << true;
        // The stored text is not capped: 12345 stays "12345".
        QTest::newRow("over 999") << 12345 << "12345" << true;
    }
    void UnreadBubble() {
        QFETCH(int, count);
        QFETCH(QString, text);
        QFETCH(bool, images);
        MainFormFixture fixture;
        fixture.Join();
        MainForm& form = *fixture.form;
        // A bubble is put up first, so the row with 0 proves that it is cleared, and the others
        // that 5 gives way to the new count.
        form.onShowUnreadMsg(5);
        form.onShowUnreadMsg(count);
        QCOMPARE(form.chatButton()->m_bubbleText, text);
        QCOMPARE(!form.chatButton()->m_smallBubble.isEmpty(), images);
        QCOMPARE(!form.chatButton()->m_bigBubble.isEmpty(), images);
        form.toolBar()->grab();  // paints every length without trouble
    }

    void UserCountGoesToTheCaptionAndTheParticipantBubble() {
        MainFormFixture fixture;
        fixture.Join(QStringLiteral("张三"));
        MainForm& form = *fixture.form;
        form.getUserNum(3);
        QCOMPARE(form.userCount(), 3);
        QCOMPARE(form.participantButton()->m_bubbleText, QString("3"));
        // Unlike the unread bubble, the participant count sets a text but no small picture.
        QVERIFY(form.participantButton()->m_smallBubble.isEmpty());
        // The caption is made of the name given at the join and the count.
        QCOMPARE(form.littleVideo()->toolbarRow->toolBar->title(), QString("张三等3人"));
        form.destoryToolbar();
        form.getUserNum(4);  // no button: only the count is kept
        // The unread count has no chat button to go to either; the call only has to return.
        form.onShowUnreadMsg(2);
        QCOMPARE(form.userCount(), 4);
    }

    void LeaveAsksOnlyWhileNotLeaving() {
        MainFormFixture fixture;
        fixture.Join();
        MainForm& form = *fixture.form;
        {
            // Set up before the press, because the dialog is answered while the slot is still
            // running: answered() is 1 as soon as it returns. The block ends this helper before
            // the next one is made with the other answer.
            LeaveDialogAnswer cancel(false);
            form.onToorBarButtonClicked("退出");
            QCOMPARE(cancel.answered(), 1);
        }
        QVERIFY(callsNamed("LeaveConf").isEmpty());
        QVERIFY(!form.isLeaving());
        {
            LeaveDialogAnswer confirm(true);
            form.onToorBarButtonClicked("退出");
            QCOMPARE(confirm.answered(), 1);
        }
        QCOMPARE(callsNamed("LeaveConf").size(), 1);
        QVERIFY(form.isLeaving());
        // No dialog is shown now, so the call returns without an answer.
        form.onToorBarButtonClicked("退出");
        // Still one: leaving a second time sends nothing more to the library.
        QCOMPARE(callsNamed("LeaveConf").size(), 1);
    }

    void LeavingTheWindowHidesTheToolbarUnlessFullScreen() {
        MainFormFixture fixture;
        fixture.Join();
        MainForm& form = *fixture.form;
        QSignalSpy leaves(&form, &MainForm::mouseLeave);
        QEvent leave(QEvent::Leave);
        // Qt passes on a leave of another window of the program; the pointer is still here.
        QCursor::setPos(form.geometry().center());
        // sendEvent delivers at once and does not take the event over, so the checks need no wait
        // and the same object serves again below.
        QApplication::sendEvent(&form, &leave);
        QVERIFY(form.toolBar()->isVisible());
        QCOMPARE(leaves.count(), 0);
        // 40 pixels beyond the corner of the frame, title bar and border included, so the pointer
        // is truly outside the window.
        QCursor::setPos(form.frameGeometry().bottomRight() + QPoint(40, 40));
        QApplication::sendEvent(&form, &leave);
        QVERIFY(form.toolBar()->isHidden());
        QCOMPARE(leaves.count(), 1);
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(&form, &enter);
        QVERIFY(form.toolBar()->isVisible());
        form.setWindowState(Qt::WindowFullScreen);
        // In full screen the same event must neither hide the toolbar nor emit mouseLeave again,
        // so the count stays at 1.
        QApplication::sendEvent(&form, &leave);
        QVERIFY(form.toolBar()->isVisible());
        QCOMPARE(leaves.count(), 1);
    }

    // Whatever crossing came last, a move over the window shows the toolbar again.
    void AMoveOverTheWindowShowsTheToolbarHeldHidden() {
        MainFormFixture fixture;
        fixture.Join();
        MainForm& form = *fixture.form;
        form.toolBarHolder()->alwaysHide(true);
        QSignalSpy enters(&form, &MainForm::mouseEnter);
        QTest::mouseMove(&form, form.rect().center());
        // Polled, since the toolbar need not be back by the time mouseMove returns.
        QTRY_VERIFY(form.toolBar()->isVisible());
        QCOMPARE(enters.count(), 1);
        // The move has to end the hold as well; showing the toolbar alone would not be enough.
        QVERIFY(!form.toolBarHolder()->isAlwaysHidden());
    }

    void ToolbarFollowsTheWindowSize() {
        MainFormFixture fixture;
        fixture.Join();
        MainForm& form = *fixture.form;
        form.resize(1000, 700);
        // The strip is 62 pixels high and stands on the bottom edge: 700 - 62 puts its top at 638,
        // over the full width of 1000.
        QCOMPARE(form.toolBar()->geometry(), QRect(0, 700 - 62, 1000, 62));
        // The views take the whole window, so the toolbar lies over their lowest 62 pixels and not
        // below them.
        QCOMPARE(form.videoArea()->size(), QSize(1000, 700));
        QCOMPARE(form.desktopViewer()->size(), QSize(1000, 700));
    }

    void Screenshots() {
        MainFormFixture fixture;
        fixture.Join();
        MainForm& form = *fixture.form;
        // Count, unread bubble and document button are set first so that the pictures show them.
        // The test checks only that each picture is saved, not what is in it.
        form.getUserNum(12);
        form.onShowUnreadMsg(3);
        form.OnNewDoc(1, 1, nullptr, 0, 1);
        QVERIFY(SaveScreenshot(&form, "mainform_window"));
        QVERIFY(SaveScreenshot(form.toolBar(), "mainform_toolbar"));
        form.onToorBarButtonClicked("文档共享");
        QVERIFY(SaveScreenshot(&form, "mainform_document_docked"));
    }
};

// The class is declared in a .cpp, so its moc output is included after it; without that the
// meta-object would be undefined at link time.
QTEST_MAIN(MainToolbarTest)
#include "MainToolbar_test.moc"
