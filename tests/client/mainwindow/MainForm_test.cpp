/*
 * Builds the whole main window against a fake conference library and checks its start state, its
 * signal wiring, the hand-over of its sinks, and what it does on joining, leaving, closing and
 * roll calls. Input arrives as the library would send it, through the sinks, or as a panel would,
 * through emitted signals and slots. Results are read from the window's accessors and from the
 * call log of FakeSdk. That log is shared, so a test clears it where earlier calls would blur the
 * result. Tests of a running conference call Join first, since the settings dialog, for one,
 * exists only after it.
 */
#include "client/mainwindow/MainForm.h"

#include <QCloseEvent>
#include <QtTest>
#include <atomic>
#include <thread>

#include "client/chat/ChatDlg.h"
#include "client/dialogs/CallResponsedlg.h"
#include "client/fakesdk/FakeConfClient.h"
#include "client/mainwindow/AsDlg.h"
#include "client/mainwindow/Frm_Ds.h"
#include "client/mainwindow/MyselfVideoHolder.h"
#include "client/mainwindow/VBoxLayoutWidget.h"
#include "client/mainwindow/VideoWidget.h"
#include "client/mainwindow/toobbarandlittevideowidget.h"
#include "client/mainwindow/vboxlayoutVideowidget.h"
#include "client/roster/Frm_UserInfo.h"
#include "client/settings/SetDialog.h"
#include "client/support/LibraryText.h"
#include "client/support/MainFormFixture.h"
#include "client/support/QtMessageLog.h"
#include "client/toolbar/BubbleButton.h"
#include "client/toolbar/ToolBarHolder.h"
#include "client/toolbar/ToolBarWidget.h"

namespace {

// The objects a wiring row names, found in a window.
QObject* named(MainForm& form, const QString& name) {
    // The names are the ones used in the sender and receiver cells of the wiring rows, so a new
    // name in a row needs a line here. The sinks are handed out by reference and need their
    // address taken, while the panels are pointers already. "little display" is the video area
    // inside the little window and not the window's main one. An unknown name gives nullptr, which
    // the caller checks.
    if (name == "window") return &form;
    if (name == "video sink") return &form.videoSink();
    if (name == "ds sink") return &form.dsSink();
    if (name == "as sink") return &form.asSink();
    if (name == "roster") return &form.userInfo();
    if (name == "video area") return form.videoArea();
    if (name == "little window") return form.littleVideo();
    if (name == "little display") return form.littleVideo()->videoArea;
    if (name == "document view") return form.documentView();
    if (name == "viewer") return form.desktopViewer();
    if (name == "participant list") return form.participantList();
    if (name == "chat window") return form.chatWindow();
    if (name == "holder") return MyselfVideoHolder::_self;
    if (name == "toolbar") return form.toolBar();
    return nullptr;
}

// Keeps the sink setters and the release in the order they were made. rfind with position 0
// matches only at the start of the text, and the comparison is case-sensitive:
// "setVideoSink(sink)" is kept, "SetHardDecoder(70,false)" is not.
QStringList setterCalls() {
    QStringList calls;
    for (const std::string& call : FakeSdk::Calls())
        if (call.rfind("set", 0) == 0 || call == "releaseSDK()")
            calls << QString::fromStdString(call);
    return calls;
}

}  // namespace

class MainFormTest : public QObject {
    Q_OBJECT

private slots:
    void ConstructionBuildsHiddenWindowWithPanelsAndToolbar() {
        // The log must exist before the window is built. Connections made from signature texts are
        // checked only at run time, and Qt reports a wrong one as a "No such slot" or "Cannot
        // connect" warning without stopping the program, so a clean log is what shows that the
        // signatures were right.
        QtMessageLog log;
        MainFormFixture fixture;
        QCOMPARE(log.Count("No such"), 0);
        QCOMPARE(log.Count("Cannot"), 0);
        MainForm& form = *fixture.form;
        QVERIFY(form.isHidden());
        QCOMPARE(form.objectName(), QString("MainForm"));
        QCOMPARE(form.windowTitle(), QString("网络视频会议"));
        QCOMPARE(form.size(), QSize(876, 583));
        // The minimum equals the starting size, so the window can grow from here but not shrink.
        QCOMPARE(form.minimumSize(), QSize(876, 583));
        // Without mouse tracking Qt delivers move events only while a button is held down.
        QVERIFY(form.testAttribute(Qt::WA_MouseTracking));
        QVERIFY(form.windowFlags() & Qt::WindowMaximizeButtonHint);

        QCOMPARE(form.videoArea()->parentWidget(), &form);
        QCOMPARE(form.videoArea()->geometry(), QRect(0, 0, 876, 583));
        QCOMPARE(form.documentView()->parentWidget(), &form);
        QVERIFY(form.documentView()->isHidden());
        QCOMPARE(form.desktopViewer()->parentWidget(), &form);
        QVERIFY(form.desktopViewer()->isHidden());
        QCOMPARE(form.rollCallDialog()->parentWidget(), &form);
        QVERIFY(form.rollCallDialog()->isHidden());
        // These three are windows of their own. Having no parent, they are not deleted by Qt's
        // parent ownership when the main window goes, and they do not move along with it.
        QVERIFY(!form.littleVideo()->parentWidget());
        QVERIFY(!form.participantList()->parentWidget());
        QVERIFY(!form.chatWindow()->parentWidget());
        QCOMPARE(form.chatWindow()->windowTitle(), QString("聊天"));
        // Both video displays look users up in the window's single roster, so a change there is
        // seen by the two of them.
        QCOMPARE(form.videoArea()->m_pUserInfo, &form.userInfo());
        QCOMPARE(form.littleVideo()->videoArea->m_pUserInfo, &form.userInfo());
        QVERIFY(MyselfVideoHolder::_self);
        QVERIFY(!form.settingsDialog());

        ToolBarWidget* toolbar = form.toolBar();
        QVERIFY(toolbar);
        // The toolbar spans the full width and sits on the bottom edge: 583 - 62 puts its top at
        // 521. The qualified QWidget::size() asks for the widget's real size whatever the toolbar
        // class itself may declare under that name.
        QCOMPARE(toolbar->pos(), QPoint(0, 583 - 62));
        QCOMPARE(toolbar->QWidget::size(), QSize(876, 62));
        QVERIFY(!form.isDocked() && !form.isToolbarShown() && !form.isLeaving() &&
                !form.isLeaveConfirmed() && !form.isLeaveCancelled());
        QCOMPARE(form.userCount(), 0);
    }

    void WiringRowsAreConnected_data() {
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QString>("receiver");
        QTest::addColumn<QString>("slot");
        // Each row reads sender|signal|receiver|slot. Long rows are split into adjacent literals
        // that the compiler joins, so only a comma ends a row, and a forgotten one would merge two
        // rows into a single text. No signature may contain a | itself, because the row is later
        // cut at that character.
        const QStringList rows{
            "ds sink|sgl_OnNewDoc(int,int,const unsigned char*,int,int)|document "
            "view|OnNewDoc(int,int,const unsigned char*,int,int)",
            "ds sink|sgl_OnCloseDoc(int,int,int)|document view|OnCloseDoc(int,int,int)",
            "ds sink|sgl_OnDocNewPage(int,BrenPageInfo*)|document "
            "view|OnDocNewPage(int,BrenPageInfo*)",
            "ds sink|sgl_OnSetCurrentPage(int,BrenPageInfo*)|document "
            "view|OnSetCurrentPage(int,BrenPageInfo*)",
            "ds sink|sgl_OnRotatePage(int,BrenPageInfo*,int)|document "
            "view|OnRotatePage(int,BrenPageInfo*,int)",
            "ds sink|sgl_OnZoomPage(int,BrenPageInfo*,int)|document "
            "view|OnZoomPage(int,BrenPageInfo*,int)",
            "ds sink|sgl_OnDocPageData(int,BrenPageInfo*,BrenImageInfo*)|document "
            "view|OnDocPageData(int,BrenPageInfo*,BrenImageInfo*)",
            "ds sink|sgl_OnDocPrintPageData(int,BrenPageInfo*,BrenImageInfo*,int)|document "
            "view|OnDocPrintPageData(int,BrenPageInfo*,BrenImageInfo*,int)",
            "ds sink|sgl_OnCommendAnnotationAction(int,BrenPageInfo*,CAnt_Action*)|document "
            "view|OnCommendAnnotationAction(int,BrenPageInfo*,CAnt_Action*)",
            "ds sink|sgl_OnDocNewPageStep(int,int,int,int,int,int)|document "
            "view|OnNewPageStep(int,int,int,int,int,int)",
            "ds sink|sgl_OnSetSwitchPageStep(int,int,int,int)|document "
            "view|OnSwitchPageStep(int,int,int,int)",
            "ds sink|sgl_OnDocPageStepData(int,int,int,int,int,int,bool,BrenImageInfo*)|document "
            "view|OnDocPageStepData(int,int,int,int,int,int,bool,BrenImageInfo*)",
            "document view|sgl_OnSwitchDoc(int,int)|ds sink|slot_OnSwitchDoc(int,int)",
            "document view|sgl_OnSwitchPage(int,int,int)|ds sink|slot_OnSwitchPage(int,int,int)",
            "document view|sgl_OnSwitchPageStep(int,int,int,int)|ds "
            "sink|slot_OnSwitchPageStep(int,int,int,int)",
            "document view|sgl_OnCloseDoc(int,int,int)|ds sink|slot_OnCloseDoc(int,int,int)",
            "document view|sgl_OnScreenModeChange(int)|window|slot_OnScreenModeChange(int)",
            "ds sink|sgl_OnNewDoc(int,int,const unsigned "
            "char*,int,int)|window|OnNewDoc(int,int,const unsigned char*,int,int)",
            "document view|sgl_OnHaveNoDoc()|window|OnHaveNoDoc()",
            "window|sgl_WindwosStateChange(int)|document "
            "view|slot_WindwosStateChangeByMainForm(int)",
            "toolbar|toolbarEvent(bool)|document view|onMainToolbarEvent(bool)",
            "window|mouseLeave()|document view|onMouseLeave()",
            "window|mouseEnter()|document view|onMouseEnter()",
            "video sink|newVideo(ulong,ulong)|video area|onNewVideo(ulong,ulong)",
            "video sink|receiveVideData(const uchar*,int,int)|video area|onVideoData(const "
            "uchar*,int,int)",
            "video sink|closeVideo(ulong)|video area|onCloseVideo(ulong)",
            "video sink|changeResolution(ulong,int,int)|video "
            "area|onResolutionChanged(ulong,int,int)",
            "video sink|openVideo(int)|video area|onOpenVideo(int)",
            "video sink|deviceUpdate(ulong,ulong,int)|video area|onDeviceUpdate(ulong,ulong,int)",
            "video sink|onMyResolutionChanged(ulong,int,int)|video "
            "area|myResolutionChanged(ulong,int,int)",
            "video sink|enrollCompleted()|holder|onEnrollCompleted()",
            "video sink|channelPauseUpdate(ulong,bool)|window|onChannelPauseUpdate(ulong,bool)",
            "video area|closeMyVideoSignal()|window|onCloseMyVideo()",
            "video area|openMyVideoSignal()|window|onOpenMyVideo()",
            "window|mouseLeave()|video area|onMouseLeave()",
            "window|mouseEnter()|video area|onMouseEnter()",
            "video area|sgl_OnScreenModeChange(int)|window|slot_OnScreenModeChange(int)",
            "video sink|newVideo(ulong,ulong)|little display|onNewVideo(ulong,ulong)",
            "video sink|receiveVideData(const uchar*,int,int)|little display|onVideoData(const "
            "uchar*,int,int)",
            "video sink|closeVideo(ulong)|little display|onCloseVideo(ulong)",
            "video sink|changeResolution(ulong,int,int)|little "
            "display|onResolutionChanged(ulong,int,int)",
            "little window|setFormMin()|window|getFormMin()",
            "little window|setNormalScreen()|window|getNormalScreen()",
            "video area|changeFractionSignal(VideoViewModel::VideoFraction)|little "
            "window|onChangeFractionFract(VideoViewModel::VideoFraction)",
            "video area|changeViewModelSignal(VideoViewModel::ViewModelType)|little "
            "window|onChangeViewModelType(VideoViewModel::ViewModelType)",
            "little window|changeLittleVideoFraceSignal(VideoViewModel::VideoFraction)|video "
            "area|onChangeFraction(VideoViewModel::VideoFraction)",
            "little window|changeLittleVideoTypeSignal(VideoViewModel::ViewModelType)|video "
            "area|onChangeViewModel(VideoViewModel::ViewModelType)",
            "video area|videoPanelMouseDClick(int)|little display|onVideoPanelMouseDClick(int)",
            "little display|videoPanelMouseDClick(int)|video area|onVideoPanelMouseDClick(int)",
            "video area|setChangeLittel()|window|getChangeLitte()",
            "window|sgl_WindwosStateChange(int)|video area|slot_WindwosStateChangeByMainForm(int)",
            "roster|sgl_OnAddUser(unsigned long,QString,unsigned long)|participant "
            "list|OnAddUser(unsigned long,QString,unsigned long)",
            "roster|sgl_OnRemoveUser(unsigned long,QString,unsigned long)|participant "
            "list|OnRemoveUser(unsigned long,QString,unsigned long)",
            "roster|sgl_OnModifyUser(unsigned long,QString,unsigned long)|participant "
            "list|OnModifyUser(unsigned long,QString,unsigned long)",
            "roster|sgl_OnUserRoleUpdate(unsigned long,unsigned long)|participant "
            "list|OnUserRoleUpdate(unsigned long,unsigned long)",
            "roster|sgl_OnSetAudioState(unsigned long,bool,bool)|participant "
            "list|OnSetAudioState(unsigned long,bool,bool)",
            "roster|sgl_OnSetAudioState(unsigned long,bool,bool)|window|onMicrophoneReport("
            "unsigned long,bool,bool)",
            "roster|sgl_OnSetVideoState(unsigned long,bool)|participant "
            "list|OnSetVideoState(unsigned long,bool)",
            "roster|sgl_OnAddNewVideo(unsigned long,unsigned long)|participant "
            "list|OnAddNewVideo(unsigned long,unsigned long)",
            "roster|sgl_OnDeleteVideo(unsigned long,unsigned long)|participant "
            "list|OnDeleteVideo(unsigned long,unsigned long)",
            "roster|sgl_OnSetMaxUserNum(int)|participant list|OnSetMaxConferenceUserNum(int)",
            "participant list|sgl_OnVideoStateChange(unsigned long,unsigned "
            "long,bool)|window|OnVideoStateChange(unsigned long,unsigned long,bool)",
            "participant list|sgl_OnAudioStateChange(unsigned "
            "long,bool)|window|OnAudioStateChange(unsigned long,bool)",
            "participant list|sgl_OnSendUserNum(unsigned int)|window|getUserNum(unsigned int)",
            "video area|watchChanged(ulong,bool)|participant list|OnSetVideoWatched(unsigned "
            "long,bool)",
            "chat window|sgl_showUnreadMsg(int)|window|onShowUnreadMsg(int)",
            "roster|sgl_OnAddUser(unsigned long,QString,unsigned long)|chat "
            "window|OnAddUser(unsigned long,QString,unsigned long)",
            "roster|sgl_OnModifyUser(unsigned long,QString,unsigned long)|chat "
            "window|OnModifyUser(unsigned long,QString,unsigned long)",
            "roster|sgl_OnRemoveUser(unsigned long,QString,unsigned long)|chat "
            "window|OnRemoveUser(unsigned long,QString,unsigned long)",
            "participant list|sgl_OnDoubleClicked(unsigned long)|window|openChat()",
            "participant list|sgl_OnDoubleClicked(unsigned long)|chat "
            "window|on_doubleClickShowDlg(unsigned long)",
            "as sink|sgl_OnRecieveData(AsFrame)|viewer|OnRecieveData_Browser(AsFrame)",
            "viewer|sgl_startDeskTop()|window|OnStartDeskTop()",
            "viewer|sgl_stopDeskTop()|window|OnStopDeskTop()",
            "viewer|sgl_isFullScreen(int)|window|slot_OnScreenModeChange(int)",
            "toolbar|toolbarEvent(bool)|viewer|onMainToolbarEvent(bool)",
            "window|mouseLeave()|viewer|onMouseLeave()",
            "window|mouseEnter()|viewer|onMouseEnter()",
            "window|sgl_WindwosStateChange(int)|viewer|onWindowStateChange(int)",
            "roster|call_signal(bool,int,unsigned long)|window|slot_callresponse(bool,int,unsigned "
            "long)",
            "toolbar|buttonClicked(QString)|window|onToorBarButtonClicked(QString)",
            "toolbar|active()|window|onToolBarActive()",
            "toolbar|inactive()|window|onToolBarInactive()",
            "toolbar|toolbarEvent(bool)|window|getToolbarEvent(bool)",
            "window|setToolbarEnter()|window|getToolbarEnter()",
            "window|setToolbarLeave()|window|getToolbarLeave()",
        };
        // The row name is made of sender, signal and receiver, which tells apart the targets of
        // one signal, such as the roster's audio state going to both the participant list and the
        // window. The slot appears only in the failure message.
        for (const QString& row : rows) {
            const QStringList cells = row.split('|');
            QTest::newRow(qPrintable(cells[0] + " " + cells[1] + " > " + cells[2]))
                << cells[0] << cells[1] << cells[2] << cells[3];
        }
    }
    // A disconnect succeeds only for a connection that was made.
    void WiringRowsAreConnected() {
        QFETCH(QString, sender);
        QFETCH(QString, signal);
        QFETCH(QString, receiver);
        QFETCH(QString, slot);
        // The check takes the connection away, so every row gets a window of its own and no row
        // can spoil the next.
        MainFormFixture fixture;
        QObject* from = named(*fixture.form, sender);
        QObject* to = named(*fixture.form, receiver);
        // disconnect also returns false for a null object. Checking the pointers first keeps a
        // name that finds nothing apart from a connection that was never made.
        QVERIFY(from && to);
        // The SIGNAL and SLOT macros put a "2" or a "1" before the signature. The signatures are
        // run-time text here, so the codes are added by hand, as in "2closeVideo(ulong)". Qt
        // normalises both signatures, so "unsigned long" in a row also matches a connection
        // written with ulong.
        const QByteArray signalText = "2" + signal.toLatin1();
        const QByteArray slotText = "1" + slot.toLatin1();
        QVERIFY2(
            QObject::disconnect(from, signalText.constData(), to, slotText.constData()),
            qPrintable(sender + " " + signal + " is not connected to " + receiver + " " + slot));
    }

    void SinksReachThePanelsQueuedFromALibraryThread() {
        MainFormFixture fixture;
        MainForm& form = *fixture.form;
        fixture.Join();
        // A frame waits for the GUI thread in both displays and must come back.
        const QByteArray frame(64, '\x7f');
        // Written by the library thread and polled by the GUI thread, hence atomic.
        std::atomic<bool> done{false};
        std::thread library([&] {
            form.videoSink().OnVideoData(reinterpret_cast<const unsigned char*>(frame.data()),
                                         frame.size(), 3);
            // The name lives only as long as the thread's function. Its bytes may be gone when the
            // GUI thread gets to the update, so nothing may hold on to this pointer after the call
            // returns.
            const QByteArray name = LibraryText("李四");
            form.userInfo().OnRosterInfoUpdate(UpdateRosterInfoType(0), 7, name.constData(),
                                               name.size(), 0);
            done = true;
        });
        // The GUI thread keeps running its loop while the library thread waits on it.
        QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
        // Joining is possible only now that done is set. A join before that would block the GUI
        // thread while the library thread waits for it to take the frame, and neither would go on.
        library.join();
        // The new user reaches the window in steps, since the wiring leads from the roster to the
        // participant list and from there to the window's count. Both the count and the button's
        // bubble are therefore polled instead of being compared at once.
        QTRY_COMPARE(form.userCount(), 1);
        QTRY_COMPARE(form.participantButton()->m_bubbleText, QString("1"));
    }

    void InitSdkHandsSixSinksOverAndReleaseClearsTheVideoSinkFirst() {
        MainFormFixture fixture;
        MainForm& form = *fixture.form;
        const FakeSinks sinks = FakeSdk::Sinks();
        // The library holds pointers to the interfaces. In a class with several bases an interface
        // can lie at another address than the object itself, so the cast produces the pointer that
        // was really handed over.
        QCOMPARE(sinks.audio, static_cast<IAudioSink*>(&form.audioSink()));
        QCOMPARE(sinks.video, static_cast<IVideoSink*>(&form.videoSink()));
        QCOMPARE(sinks.confClient, static_cast<IConfClientSink*>(&form.userInfo()));
        QCOMPARE(sinks.ds, static_cast<IDsSink*>(&form.dsSink()));
        QCOMPARE(sinks.chat, static_cast<IChatSink*>(&form.chatSink()));
        QCOMPARE(sinks.as, static_cast<IASSink*>(&form.asSink()));
        QCOMPARE(setterCalls(),
                 QStringList({"setAudioSink(sink)", "setVideoSink(sink)", "setConfClient(sink)",
                              "setDsSink(sink)", "setChatSink(sink)", "setAsSink(sink)"}));
        // Drops the six setter calls from the construction, so the next list holds the release
        // alone.
        FakeSdk::ClearCalls();
        form.releaseSDK();
        // The order is the rule here: the video sink is taken away while the library is still up,
        // then the library is released, and the other five sinks are cleared after that.
        QCOMPARE(setterCalls(),
                 QStringList({"setVideoSink(null)", "releaseSDK()", "setAsSink(null)",
                              "setAudioSink(null)", "setConfClient(null)", "setDsSink(null)",
                              "setChatSink(null)"}));
    }

    // Opening another participant's video from the participant list subscribes its channel
    // once, for both display widgets, and closing it unsubscribes; the own row's camera is the
    // local video's business and subscribes nothing.
    void ParticipantListChoicesSubscribeOtherParticipantsChannels_data() {
        QTest::addColumn<ulong>("user");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QStringList>("calls");
        // User 7 is somebody else and user 1 is the own id set in the test, with 70 as the channel
        // in each row. Opening sets the decoder and then subscribes once, although two displays
        // show the video. A second OpenVideo(70) from the little window would make the list too
        // long and fail the row.
        QTest::newRow("other opened")
            << 7ul << true << QStringList({"SetHardDecoder(70,false)", "OpenVideo(70)"});
        QTest::newRow("other closed") << 7ul << false << QStringList({"CloseVideo(70)"});
        QTest::newRow("own opened") << 1ul << true << QStringList();
        QTest::newRow("own closed") << 1ul << false << QStringList();
    }
    void ParticipantListChoicesSubscribeOtherParticipantsChannels() {
        QFETCH(ulong, user);
        QFETCH(bool, opened);
        QFETCH(QStringList, calls);
        MainFormFixture fixture;
        FakeConfClient client;
        client.SetSelfId(1);
        FakeSdk::SetConfClient(&client);
        fixture.Join();
        // Joining may make calls of its own, so the log starts empty right before the choice is
        // made.
        FakeSdk::ClearCalls();
        // Emitting the panel's signal directly stands in for the user's click and runs the
        // window's handler through the real connection.
        emit fixture.form->participantList()->sgl_OnVideoStateChange(user, 70, opened);
        QStringList made;
        // The calls are gathered name by name, not in the order they were made. The result proves
        // which calls happened and how often, but not that the decoder was set before the video
        // was opened.
        for (const char* name : {"SetHardDecoder", "OpenVideo", "CloseVideo"})
            for (const std::string& call : FakeSdk::CallsNamed(name))
                made << QString::fromStdString(call);
        // The client is a local object and a failing QCOMPARE returns from the function at once.
        // Clearing the pointer before comparing keeps the fake library from holding a dead client
        // in the tests that follow.
        FakeSdk::SetConfClient(nullptr);
        QCOMPARE(made, calls);
    }

    void JoinTitle_data() {
        QTest::addColumn<QString>("confId");
        QTest::addColumn<QString>("title");
        // The number is shown with a space after its first four digits: "12345678" becomes "1234
        // 5678". The space is there even when nothing follows, so "1234" ends in a blank before
        // the bracket. Without a number the title has no bracket at all.
        QTest::newRow("eight digits") << "12345678"
                                      << "网络视频会议 (会议号: 1234 5678)";
        QTest::newRow("four digits") << "1234"
                                     << "网络视频会议 (会议号: 1234 )";
        QTest::newRow("no number") << ""
                                   << "网络视频会议";
    }
    void JoinTitle() {
        QFETCH(QString, confId);
        QFETCH(QString, title);
        // The row without a number leaves confId out of the settings altogether instead of storing
        // an empty text.
        MainFormFixture fixture(confId.isEmpty() ? QMap<QString, QString>()
                                                 : QMap<QString, QString>{{"confId", confId}});
        ToolBarWidget* first = fixture.form->toolBar();
        fixture.Join();
        QCOMPARE(fixture.form->windowTitle(), title);
        QCOMPARE(fixture.form->toolBar(), first);  // the constructor's toolbar serves
        // Only direct children are counted, so this finds a second toolbar that a join might have
        // put beside the first one, which the pointer comparison alone would miss.
        QCOMPARE(fixture.form->findChildren<ToolBarWidget*>(QString(), Qt::FindDirectChildrenOnly)
                     .size(),
                 1);
        QVERIFY(fixture.form->settingsDialog());
        QCOMPARE(fixture.form->littleVideo()->toolbarRow->title, QString("张三"));
    }

    void LeaveRestoresTitleDropsSettingsAndSinksAndNextJoinRebuildsTheToolbar() {
        MainFormFixture fixture;
        MainForm& form = *fixture.form;
        fixture.Join();
        form.hide();
        form.onLeaveOK();
        QCOMPARE(form.windowTitle(), QString("网络视频会议"));
        QVERIFY(!form.settingsDialog());
        // Shows that the dialog object itself is gone and not just the window's pointer to it.
        QVERIFY(form.findChildren<SetDialog*>().isEmpty());
        // After a leave these pointers are null until the next join, so code that can run in
        // between has to check them.
        QVERIFY(!form.toolBar() && !form.toolBarHolder() && !form.chatButton());
        const FakeSinks sinks = FakeSdk::Sinks();
        QVERIFY(!sinks.audio && !sinks.video && !sinks.confClient && !sinks.ds && !sinks.chat &&
                !sinks.as);

        // The leave released the library and cleared all six sinks. The library has to be started
        // again before the window can hand its sinks over, and only then can the next join work.
        initSDK();
        form.initSDK();
        fixture.Join();
        QVERIFY(form.toolBar());
        QCOMPARE(form.findChildren<ToolBarWidget*>(QString(), Qt::FindDirectChildrenOnly).size(),
                 1);
        // The toolbar is a new object, and the connections of the old one went with it. These
        // disconnects succeed only if the rebuild connected the viewer and the document view
        // again.
        QVERIFY(QObject::disconnect(form.toolBar(), SIGNAL(toolbarEvent(bool)),
                                    form.desktopViewer(), SLOT(onMainToolbarEvent(bool))));
        QVERIFY(QObject::disconnect(form.toolBar(), SIGNAL(toolbarEvent(bool)), form.documentView(),
                                    SLOT(onMainToolbarEvent(bool))));
    }

    // A cancelled close keeps the window; the next close asks again and, confirmed, leaves once.
    void CloseAsksEachTimeAndAConfirmedLeaveIsRequestedOnce() {
        MainFormFixture fixture;
        MainForm& form = *fixture.form;
        fixture.Join();
        {
            // The answer has to stand ready before close(), because close() puts the question and
            // returns only once it is settled. The block ends this answer before the next one is
            // set up, so each close gets exactly one.
            LeaveDialogAnswer cancel(false);
            // close() returns false when the window refuses the close event, which is how a
            // cancelled leave keeps the window open.
            QVERIFY(!form.close());
            QCOMPARE(cancel.answered(), 1);
        }
        QVERIFY(form.isVisible());
        QVERIFY(FakeSdk::CallsNamed("LeaveConf").empty());
        {
            LeaveDialogAnswer confirm(true);
            form.close();
            QCOMPARE(confirm.answered(), 1);
        }
        // The window goes once the leave had its moment to go out.
        QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), 10000);
        // The delayed close of the window must not request the leave a second time.
        QCOMPARE(FakeSdk::CallsNamed("LeaveConf").size(), size_t(1));
        QVERIFY(form.isLeaving() && form.isLeaveConfirmed());
    }

    void CloseAfterALeaveFromTheToolbarAsksNothingAndRequestsTheLeaveAgain() {
        MainFormFixture fixture;
        MainForm& form = *fixture.form;
        fixture.Join();
        {
            LeaveDialogAnswer confirm(true);
            // The toolbar reports a click by the button's label, so the handler is called with the
            // text of the leave button. This asks for confirmation just as closing does, but it
            // leaves the window open.
            form.onToorBarButtonClicked("退出");
            QCOMPARE(confirm.answered(), 1);
        }
        QCOMPARE(FakeSdk::CallsNamed("LeaveConf").size(), size_t(1));
        // No answer stands by any more, since a leave that was already confirmed is not asked
        // about again. The first close() still sends a leave request of its own and hides the
        // window a little later.
        form.close();
        form.close();  // a second close while the first one's leave goes out adds nothing
        QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), 10000);
        // One request came from the toolbar and one from the first close(); the second close()
        // added none, which makes 2.
        QCOMPARE(FakeSdk::CallsNamed("LeaveConf").size(), size_t(2));
    }

    void RollCallCentresTheDialogAndAStopWithoutOneDoesNothing() {
        MainFormFixture fixture;
        MainForm& form = *fixture.form;
        fixture.Join();
        // A stop can arrive when no roll call is showing, and it must neither open the dialog nor
        // fail.
        form.slot_callresponse(false, 0, 9);
        QVERIFY(form.rollCallDialog()->isHidden());
        CallResponsedlg* dialog = form.rollCallDialog();
        QPoint shownAt;
        // The start call further down returns only after the dialog has closed, so everything to
        // be checked in between is queued beforehand. The timer fires inside the dialog's own
        // event loop, waits until the dialog is visible, notes its position and sends the stop
        // that lets the start call return.
        QTimer::singleShot(0, dialog, [&] {
            QTRY_VERIFY(dialog->isVisible());
            shownAt = dialog->pos();
            form.slot_callresponse(false, 0, 9);
        });
        form.slot_callresponse(true, 5, 9);
        QVERIFY(dialog->isHidden());
        // The position is in screen coordinates: half the spare room plus the window's own corner.
        // For a window 876 wide and a dialog 276 wide that is (876 - 276) / 2 = 300 to the right
        // of the window's left edge. Integer division drops an odd pixel.
        QCOMPARE(shownAt, QPoint((form.width() - dialog->width()) / 2 + form.x(),
                                 (form.height() - dialog->height()) / 2 + form.y()));
    }
};

// Supplies main() with an application object, which must exist before any widget is built, and
// runs the private slots as tests. A slot ending in _data is not a test itself but fills the rows
// for the one it is named after.
QTEST_MAIN(MainFormTest)
#include "MainForm_test.moc"
