/*
 * Builds the conference's main window and connects the library's sinks to the views for video,
 * documents, a shared desktop, the participant list and chat. Notifications arrive as signals of
 * the sink members and travel through tables of connections made by name to the panels and to this
 * window, which keeps the toolbar's buttons and the visible view in step with them. The video,
 * document and desktop views lie over the same area and are switched by showing one and hiding the
 * others, while a small video window is docked over them or floats alone. onJoinOK() prepares a
 * conference and onLeaveOK() takes it down, so the same window can serve another join.
 */
#include "client/mainwindow/MainForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDebug>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPalette>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include "client/chat/ChatDlg.h"
#include "client/dialogs/CallResponsedlg.h"
#include "client/dialogs/LeaveDialog.h"
#include "client/login/CAppConfig.h"
#include "client/mainwindow/AsDlg.h"
#include "client/mainwindow/CameraScaner.h"
#include "client/mainwindow/Frm_Ds.h"
#include "client/mainwindow/InviteAsk.h"
#include "client/mainwindow/MyselfVideoHolder.h"
#include "client/mainwindow/PanelPlacement.h"
#include "client/mainwindow/Ui_MainForm.h"
#include "client/mainwindow/VBoxLayoutWidget.h"
#include "client/mainwindow/VideoWidget.h"
#include "client/mainwindow/minormax.h"
#include "client/mainwindow/toobbarandlittevideowidget.h"
#include "client/mainwindow/vboxlayoutVideowidget.h"
#include "client/roster/Frm_UserInfo.h"
#include "client/settings/SetDialog.h"
#include "client/toolbar/BubbleButton.h"
#include "client/toolbar/MutiFunctionButton.h"
#include "client/toolbar/PopupMenu.h"
#include "client/toolbar/PopupMenuButton.h"
#include "client/toolbar/PopupMenuItem.h"
#include "client/toolbar/PopupMenuQWidget.h"
#include "client/toolbar/ToolBarHolder.h"
#include "client/toolbar/ToolBarWidget.h"
#include "client/video/LocalUser.h"
#include "h/SDKInterfaces/interfaces.h"

namespace {

const char* const kTitle = "网络视频会议";
const char* const kSkin = ":/src/skin/maintoolbar/";
const int kHideDelayMs = 5000;
// Time between the leave request and the close that is really accepted; see closeEvent().
const int kClosePauseMs = 1000;
// Time after which the minimised video window turns translucent; see timerDoneone().
const int kMinimiseFadeMs = 5000;

// These captions also identify the buttons: onToorBarButtonClicked() compares the clicked name
// with them. Two buttons must therefore not share a text, and the constants have to be used
// wherever a button is made or tested.
const char* const kCloseAudio = "关闭音频";
const char* const kOpenAudio = "打开音频";
const char* const kCloseVideo = "关闭视频";
const char* const kOpenVideo = "打开视频";
const char* const kNew = "新建";
const char* const kChat = "聊天";
const char* const kParticipants = "人员列表";
const char* const kSettings = "设置";
const char* const kLeave = "退出";
const char* const kDocument = "文档共享";
const char* const kDesktop = "屏幕共享";
const char* const kInvite = "邀请";

QFont buttonFont() {
    QFont font("Heiti SC");
    font.setPointSize(14);
    return font;
}

// The three looks of one picture name.
QStringList looks(const QString& file) {
    // The order normal, on, down is relied on by index in setImages() and twoFunctionButton(). For
    // "xj.png" the first path is ":/src/skin/maintoolbar/normal/xj.png".
    return {kSkin + QStringLiteral("normal/") + file, kSkin + QStringLiteral("on/") + file,
            kSkin + QStringLiteral("down/") + file};
}

void setImages(MyButton* button, const QString& file) {
    const QStringList paths = looks(file);
    button->m_normalImage = paths[0];
    button->m_onImage = paths[1];
    button->m_downImage = paths[2];
}

// The first caption and its pictures form function 0, the second function 1, the numbers given to
// changed2Function(). On the audio button 0 offers to close the microphone and 1 to open it, so
// the button shows what a click will do, not the present state.
MutiFunctionButton* twoFunctionButton(const QString& first, const QString& firstFile,
                                      const QString& second, const QString& secondFile) {
    const QStringList a = looks(firstFile), b = looks(secondFile);
    return new MutiFunctionButton(2, {first, second}, {a[0], b[0]}, {a[1], b[1]}, {a[2], b[2]},
                                  QString());
}

// One row of a wiring table, in the signatures Qt's meta-object system knows.
struct WireRow {
    const QObject* from;
    const char* signal;
    const QObject* to;
    const char* slot;
    // With the automatic type Qt decides at each emission: a direct call when the signal is
    // emitted on the receiver's thread, a queued one otherwise. A queued one needs argument types
    // that the meta-object system knows.
    Qt::ConnectionType type = Qt::AutoConnection;
};

// Connects each row by name; a row that names no signal or slot is written to the log by Qt
// ("No such signal") and left out.
void connectRows(std::initializer_list<WireRow> rows) {
    for (const WireRow& row : rows) {
        // Qt's SIGNAL() and SLOT() macros put a digit before the signature, "2" for a signal and
        // "1" for a slot. Adding it here lets the tables hold plain signatures: "mouseLeave()"
        // becomes "2mouseLeave()". The compiler does not check these texts, so a renamed slot has
        // to be changed in the tables too.
        const QByteArray signal = QByteArray("2") + row.signal;
        const QByteArray slot = QByteArray("1") + row.slot;
        QObject::connect(row.from, signal.constData(), row.to, slot.constData(), row.type);
    }
}

// Accepts null because the document and desktop buttons exist only while something is shared.
bool isSelected(const MyButton* button) { return button && button->isSelected(); }

}  // namespace

// The order of the setup steps matters. The toolbar comes first so that the document and desktop
// forms can be wired to it; the video form precedes the list, which uses both video widgets; and
// the list precedes the chat, which is wired to the list's double click.
MainForm::MainForm(QWidget* parent) : QWidget(parent), ui(new Ui_MainForm) {
    ui->setupUi(this);
    // Mouse moves are wanted without a pressed button too, since mouseMoveEvent() uses them to
    // notice that the pointer is in the window.
    setAttribute(Qt::WA_MouseTracking);
    setWindowTitle(kTitle);
    setWindowFlags(Qt::WindowMaximizeButtonHint);
    // The size the window has after setupUi() becomes its minimum, so the user can only enlarge
    // it.
    setMinimumSize(size());
    setWindowState(Qt::WindowNoState);
    m_closePause = new QTimer(this);
    m_closePause->setSingleShot(true);
    // Second half of a close: closeEvent() has refused the first one and started this timer. The
    // flag is set before close(), because close() runs closeEvent() at once and that accepts only
    // when it finds the flag.
    connect(m_closePause, &QTimer::timeout, this, [this] {
        m_closePauseOver = true;
        close();
    });

    createToolbar();
    SetupDsForm();
    setupVideoForm();
    // Docked in the lower left, the little-video window would hide that corner of the page.
    m_dsForm->KeepClearOf(m_littleVideo);
    setupAudioForm();
    SetupUserInfoForm();
    SetupChatForm();
    SetupAsForm();

    m_callDlg = new CallResponsedlg(this);
    connectRows({
        {&m_userInfo, "call_signal(bool,int,unsigned long)", this,
         "slot_callresponse(bool,int,unsigned long)"},
    });
    m_callDlg->hide();

    // Later children lie above earlier ones, so the views made after the toolbar would cover it
    // without this.
    if (m_toolBar) m_toolBar->raise();
    m_docked = false;
    m_toolbarShown = false;
    m_userNum = 0;
    m_savedState = Qt::WindowNoState;
    m_leaveConfirmed = false;
    m_leaveFromFullScreen = false;
}

MainForm::~MainForm() {
    delete ui;
    ui = nullptr;
    m_docked = false;
    m_userNum = 0;
    m_leaveCancelled = false;
    m_savedState = Qt::WindowNoState;
    m_leaveConfirmed = false;
    m_leaveFromFullScreen = false;
    // The sinks are members of this window, so the library has to let go of them before they are
    // destroyed.
    ConfComponents components;
    components.setVideoSink(nullptr);
    components.setAudioSink(nullptr);
    components.setDsSink(nullptr);
    components.setConfClient(nullptr);
    components.setChatSink(nullptr);
    delete m_userInfoForm;
    m_userInfoForm = nullptr;
    // The sink was given this dialog in SetupChatForm(), so the pointer is taken back before the
    // dialog is deleted.
    m_chatSink.setChatDlg(nullptr);
    delete m_chatDlg;
    m_chatDlg = nullptr;
    // Runs the ordinary teardown of a leave. The list and chat pointers are null by now, so it
    // skips those two, but it still uses the little-video window, which is therefore deleted only
    // afterwards.
    onLeaveOK();
    // The windows without a parent; the children go with the widget.
    delete m_littleVideo;
    // When docked it was made a child of this window and Qt deletes it with the other children;
    // only the floating one has no parent and is deleted by hand.
    if (m_minormax && !m_minormax->parent()) delete m_minormax;
    delete m_minTimer;
    delete m_invite;
}

void MainForm::SetupDsForm() {
    m_dsForm = new Frm_Ds(this);
    const QMap<QString, QString>& settings = g_pAppConfig->configMap;
    // For both settings 2 is the value that means on. Another number, or a text that toInt() reads
    // as 0, means off, and a missing key leaves the default untouched.
    if (settings.contains("SwitchDocView"))
        m_switchDocView = settings.value("SwitchDocView").toInt() == 2;
    if (settings.contains("PPTSupportFlash"))
        m_dsForm->EnablePptStepData(settings.value("PPTSupportFlash").toInt() == 2);

    // The sink's notifications go to the form and the form's own actions go back to the sink.
    // sgl_OnNewDoc also reaches this window; Qt calls slots in the order they were connected, so
    // the form has handled the document before this window's OnNewDoc() may bring the form to the
    // front.
    connectRows({
        {&m_dsSink, "sgl_OnNewDoc(int,int,const unsigned char*,int,int)", m_dsForm,
         "OnNewDoc(int,int,const unsigned char*,int,int)"},
        {&m_dsSink, "sgl_OnCloseDoc(int,int,int)", m_dsForm, "OnCloseDoc(int,int,int)"},
        {&m_dsSink, "sgl_OnDocNewPage(int,BrenPageInfo*)", m_dsForm,
         "OnDocNewPage(int,BrenPageInfo*)"},
        {&m_dsSink, "sgl_OnSetCurrentPage(int,BrenPageInfo*)", m_dsForm,
         "OnSetCurrentPage(int,BrenPageInfo*)"},
        {&m_dsSink, "sgl_OnRotatePage(int,BrenPageInfo*,int)", m_dsForm,
         "OnRotatePage(int,BrenPageInfo*,int)"},
        {&m_dsSink, "sgl_OnZoomPage(int,BrenPageInfo*,int)", m_dsForm,
         "OnZoomPage(int,BrenPageInfo*,int)"},
        {&m_dsSink, "sgl_OnDocPageData(int,BrenPageInfo*,BrenImageInfo*)", m_dsForm,
         "OnDocPageData(int,BrenPageInfo*,BrenImageInfo*)"},
        {&m_dsSink, "sgl_OnDocPrintPageData(int,BrenPageInfo*,BrenImageInfo*,int)", m_dsForm,
         "OnDocPrintPageData(int,BrenPageInfo*,BrenImageInfo*,int)"},
        {&m_dsSink, "sgl_OnCommendAnnotationAction(int,BrenPageInfo*,CAnt_Action*)", m_dsForm,
         "OnCommendAnnotationAction(int,BrenPageInfo*,CAnt_Action*)"},
        {&m_dsSink, "sgl_OnDocNewPageStep(int,int,int,int,int,int)", m_dsForm,
         "OnNewPageStep(int,int,int,int,int,int)"},
        {&m_dsSink, "sgl_OnSetSwitchPageStep(int,int,int,int)", m_dsForm,
         "OnSwitchPageStep(int,int,int,int)"},
        {&m_dsSink, "sgl_OnDocPageStepData(int,int,int,int,int,int,bool,BrenImageInfo*)", m_dsForm,
         "OnDocPageStepData(int,int,int,int,int,int,bool,BrenImageInfo*)"},
        {m_dsForm, "sgl_OnSwitchDoc(int,int)", &m_dsSink, "slot_OnSwitchDoc(int,int)"},
        {m_dsForm, "sgl_OnSwitchPage(int,int,int)", &m_dsSink, "slot_OnSwitchPage(int,int,int)"},
        {m_dsForm, "sgl_OnSwitchPageStep(int,int,int,int)", &m_dsSink,
         "slot_OnSwitchPageStep(int,int,int,int)"},
        {m_dsForm, "sgl_OnCloseDoc(int,int,int)", &m_dsSink, "slot_OnCloseDoc(int,int,int)"},
        {m_dsForm, "sgl_OnScreenModeChange(int)", this, "slot_OnScreenModeChange(int)"},
        {&m_dsSink, "sgl_OnNewDoc(int,int,const unsigned char*,int,int)", this,
         "OnNewDoc(int,int,const unsigned char*,int,int)"},
        {m_dsForm, "sgl_OnHaveNoDoc()", this, "OnHaveNoDoc()"},
        {this, "sgl_WindwosStateChange(int)", m_dsForm, "slot_WindwosStateChangeByMainForm(int)"},
        {this, "mouseLeave()", m_dsForm, "onMouseLeave()"},
        {this, "mouseEnter()", m_dsForm, "onMouseEnter()"},
    });
    // The toolbar made by the constructor is connected here, one rebuilt at a later join in
    // createToolbar().
    if (m_toolBar)
        connectRows({{m_toolBar, "toolbarEvent(bool)", m_dsForm, "onMainToolbarEvent(bool)"}});
    // Fills the whole window like the other two views; resizeEvent() keeps it so. It stays hidden
    // until showDocumentView() picks it.
    m_dsForm->setGeometry(0, 0, width(), height());
    m_dsForm->hide();
}

void MainForm::setupVideoForm() {
    m_videoWidget = new VideoWidget(this);
    // Made without a parent because it serves in two ways: dockLittleVideo() makes it a child of
    // this window, getChangeLitte() a window of its own. The destructor deletes it explicitly for
    // that reason.
    m_littleVideo = new toobbarandlittevideowidget(nullptr);
    // The holder is shared through a static pointer and made only when there is none yet.
    if (!MyselfVideoHolder::_self) MyselfVideoHolder::_self = new MyselfVideoHolder;
    MyselfVideoHolder* holder = MyselfVideoHolder::_self;
    vboxlayoutVideowidget* little = m_littleVideo->videoArea;

    // Both displays are fed by the same sink signals for new, changed and closed channels and for
    // picture data, while openVideo, deviceUpdate and onMyResolutionChanged go to the large one
    // alone. Changes of fraction, view model and double-clicked panel are passed on in both
    // directions, so that the two displays keep the same arrangement.
    connectRows({
        {&m_videoSink, "newVideo(ulong,ulong)", m_videoWidget, "onNewVideo(ulong,ulong)"},
        {&m_videoSink, "receiveVideData(const uchar*,int,int)", m_videoWidget,
         "onVideoData(const uchar*,int,int)"},
        {&m_videoSink, "closeVideo(ulong)", m_videoWidget, "onCloseVideo(ulong)"},
        {&m_videoSink, "changeResolution(ulong,int,int)", m_videoWidget,
         "onResolutionChanged(ulong,int,int)"},
        {&m_videoSink, "openVideo(int)", m_videoWidget, "onOpenVideo(int)"},
        {&m_videoSink, "deviceUpdate(ulong,ulong,int)", m_videoWidget,
         "onDeviceUpdate(ulong,ulong,int)"},
        {&m_videoSink, "onMyResolutionChanged(ulong,int,int)", m_videoWidget,
         "myResolutionChanged(ulong,int,int)"},
        {&m_videoSink, "enrollCompleted()", holder, "onEnrollCompleted()"},
        {&m_videoSink, "channelPauseUpdate(ulong,bool)", this, "onChannelPauseUpdate(ulong,bool)"},
        {m_videoWidget, "closeMyVideoSignal()", this, "onCloseMyVideo()"},
        {m_videoWidget, "openMyVideoSignal()", this, "onOpenMyVideo()"},
        {this, "mouseLeave()", m_videoWidget, "onMouseLeave()"},
        {this, "mouseEnter()", m_videoWidget, "onMouseEnter()"},
        {m_videoWidget, "sgl_OnScreenModeChange(int)", this, "slot_OnScreenModeChange(int)"},
        {&m_videoSink, "newVideo(ulong,ulong)", little, "onNewVideo(ulong,ulong)"},
        {&m_videoSink, "receiveVideData(const uchar*,int,int)", little,
         "onVideoData(const uchar*,int,int)"},
        {&m_videoSink, "closeVideo(ulong)", little, "onCloseVideo(ulong)"},
        {&m_videoSink, "changeResolution(ulong,int,int)", little,
         "onResolutionChanged(ulong,int,int)"},
        {m_littleVideo, "setFormMin()", this, "getFormMin()"},
        {m_littleVideo, "setNormalScreen()", this, "getNormalScreen()"},
        {m_videoWidget, "changeFractionSignal(VideoViewModel::VideoFraction)", m_littleVideo,
         "onChangeFractionFract(VideoViewModel::VideoFraction)"},
        {m_videoWidget, "changeViewModelSignal(VideoViewModel::ViewModelType)", m_littleVideo,
         "onChangeViewModelType(VideoViewModel::ViewModelType)"},
        {m_littleVideo, "changeLittleVideoFraceSignal(VideoViewModel::VideoFraction)",
         m_videoWidget, "onChangeFraction(VideoViewModel::VideoFraction)"},
        {m_littleVideo, "changeLittleVideoTypeSignal(VideoViewModel::ViewModelType)", m_videoWidget,
         "onChangeViewModel(VideoViewModel::ViewModelType)"},
        {m_videoWidget, "videoPanelMouseDClick(int)", little, "onVideoPanelMouseDClick(int)"},
        {little, "videoPanelMouseDClick(int)", m_videoWidget, "onVideoPanelMouseDClick(int)"},
        {m_videoWidget, "setChangeLittel()", this, "getChangeLitte()"},
        {this, "sgl_WindwosStateChange(int)", m_videoWidget,
         "slot_WindwosStateChangeByMainForm(int)"},
    });
    // This is the view visible at the start; the document and desktop forms are hidden by their
    // own setup.
    m_videoWidget->setGeometry(0, 0, width(), height());
    m_videoWidget->show();
}

void MainForm::setupAudioForm() { m_audioSink.setUserInfo(&m_userInfo); }

void MainForm::SetupUserInfoForm() {
    // A window of its own, not one the window manager ties to this one: such a window is
    // minimised and restored with the one it belongs to and kept above it even in full screen.
    m_userInfoForm = new Frm_UserInfo(nullptr);

    // Qt normalises "unsigned long" to "ulong" when it looks up a signature, so both spellings may
    // meet in one row. sgl_OnSetAudioState has two receivers: the list, and onMicrophoneReport(),
    // which picks out the local user for the toolbar's button.
    connectRows({
        {&m_userInfo, "sgl_OnAddUser(unsigned long,QString,unsigned long)", m_userInfoForm,
         "OnAddUser(unsigned long,QString,unsigned long)"},
        {&m_userInfo, "sgl_OnRemoveUser(unsigned long,QString,unsigned long)", m_userInfoForm,
         "OnRemoveUser(unsigned long,QString,unsigned long)"},
        {&m_userInfo, "sgl_OnModifyUser(unsigned long,QString,unsigned long)", m_userInfoForm,
         "OnModifyUser(unsigned long,QString,unsigned long)"},
        {&m_userInfo, "sgl_OnUserRoleUpdate(unsigned long,unsigned long)", m_userInfoForm,
         "OnUserRoleUpdate(unsigned long,unsigned long)"},
        {&m_userInfo, "sgl_OnSetAudioState(unsigned long,bool,bool)", m_userInfoForm,
         "OnSetAudioState(unsigned long,bool,bool)"},
        {&m_userInfo, "sgl_OnSetAudioState(unsigned long,bool,bool)", this,
         "onMicrophoneReport(unsigned long,bool,bool)"},
        {&m_userInfo, "sgl_OnSetVideoState(unsigned long,bool)", m_userInfoForm,
         "OnSetVideoState(unsigned long,bool)"},
        {&m_userInfo, "sgl_OnAddNewVideo(unsigned long,unsigned long)", m_userInfoForm,
         "OnAddNewVideo(unsigned long,unsigned long)"},
        {&m_userInfo, "sgl_OnDeleteVideo(unsigned long,unsigned long)", m_userInfoForm,
         "OnDeleteVideo(unsigned long,unsigned long)"},
        {&m_userInfo, "sgl_OnSetMaxUserNum(int)", m_userInfoForm, "OnSetMaxConferenceUserNum(int)"},
        {m_userInfoForm, "sgl_OnVideoStateChange(unsigned long,unsigned long,bool)", this,
         "OnVideoStateChange(unsigned long,unsigned long,bool)"},
        {m_userInfoForm, "sgl_OnAudioStateChange(unsigned long,bool)", this,
         "OnAudioStateChange(unsigned long,bool)"},
        {m_userInfoForm, "sgl_OnSendUserNum(unsigned int)", this, "getUserNum(unsigned int)"},
        {m_videoWidget, "watchChanged(ulong,bool)", m_userInfoForm,
         "OnSetVideoWatched(unsigned long,bool)"},
    });
    m_videoWidget->m_pUserInfo = &m_userInfo;
    // Repeats the check of setupVideoForm(), so that this step does not depend on the other having
    // made the holder.
    if (!MyselfVideoHolder::_self) MyselfVideoHolder::_self = new MyselfVideoHolder;
    MyselfVideoHolder::_self->userInfo = &m_userInfo;
    m_littleVideo->videoArea->m_pUserInfo = &m_userInfo;
}

void MainForm::SetupChatForm() {
    m_chatDlg = new ChatDlg(nullptr);  // a window of its own, as the list
    connectRows({
        {m_chatDlg, "sgl_showUnreadMsg(int)", this, "onShowUnreadMsg(int)"},
        {&m_userInfo, "sgl_OnAddUser(unsigned long,QString,unsigned long)", m_chatDlg,
         "OnAddUser(unsigned long,QString,unsigned long)"},
        {&m_userInfo, "sgl_OnModifyUser(unsigned long,QString,unsigned long)", m_chatDlg,
         "OnModifyUser(unsigned long,QString,unsigned long)"},
        {&m_userInfo, "sgl_OnRemoveUser(unsigned long,QString,unsigned long)", m_chatDlg,
         "OnRemoveUser(unsigned long,QString,unsigned long)"},
        // Placed before the chat shows itself for the recipient.
        {m_userInfoForm, "sgl_OnDoubleClicked(unsigned long)", this, "openChat()"},
        {m_userInfoForm, "sgl_OnDoubleClicked(unsigned long)", m_chatDlg,
         "on_doubleClickShowDlg(unsigned long)"},
    });
    m_chatDlg->setWindowTitle("聊天");
    m_chatSink.setChatDlg(m_chatDlg);
}

void MainForm::SetupAsForm() {
    m_asDlg = new AsDlg(this);
    m_asDlg->hide();
    // The start and end of a share reach this window from the viewer, not from the sink: the
    // sink's frames go to the viewer, whose signals then run OnStartDeskTop() and OnStopDeskTop().
    connectRows({
        {&m_asSink, "sgl_OnRecieveData(AsFrame)", m_asDlg, "OnRecieveData_Browser(AsFrame)"},
        {m_asDlg, "sgl_startDeskTop()", this, "OnStartDeskTop()"},
        {m_asDlg, "sgl_stopDeskTop()", this, "OnStopDeskTop()"},
        {m_asDlg, "sgl_isFullScreen(int)", this, "slot_OnScreenModeChange(int)"},
        {this, "mouseLeave()", m_asDlg, "onMouseLeave()"},
        {this, "mouseEnter()", m_asDlg, "onMouseEnter()"},
        {this, "sgl_WindwosStateChange(int)", m_asDlg, "onWindowStateChange(int)"},
    });
    if (m_toolBar)
        connectRows({{m_toolBar, "toolbarEvent(bool)", m_asDlg, "onMainToolbarEvent(bool)"}});
    m_asSink.setAsDlg(m_asDlg);
}

// Gives the library the addresses of this window's sink members, which the constructor has already
// wired to the forms. They are taken back by releaseSDK(), so this has to run again before the
// next conference can notify the window.
void MainForm::initSDK() {
    ConfComponents components;
    components.setAudioSink(&m_audioSink);
    components.setVideoSink(&m_videoSink);
    components.setConfClient(&m_userInfo);
    components.setDsSink(&m_dsSink);
    components.setChatSink(&m_chatSink);
    components.setAsSink(&m_asSink);
}

// The member bears the name of the library's function; the :: before the inner call is what keeps
// it from calling itself.
void MainForm::releaseSDK() {
    ConfComponents components;
    // A decoder thread hands its frames over blocking on the GUI thread; the release would join
    // such a thread while this thread waits for it. With no video sink the video is closed first.
    components.setVideoSink(nullptr);
    ::releaseSDK();
    // The other sinks stay set during the release and are unset only after it; the video sink
    // alone has to go before.
    components.setAsSink(nullptr);
    components.setAudioSink(nullptr);
    components.setConfClient(nullptr);
    components.setDsSink(nullptr);
    components.setChatSink(nullptr);
}

// Only stores the name. onJoinOK() and setLittleCaption() read it, so it has to be set before the
// join to appear in the little window's title.
void MainForm::setUserName(QString name) { m_userName = name; }

void MainForm::onJoinOK() {
    m_videoWidget->onJoinOK();
    m_littleVideo->videoArea->onJoinOK();
    // Returns at once while the constructor's toolbar still exists; after a leave, which destroys
    // the toolbar, it builds a new one.
    createToolbar();
    qDebug() << "MainForm::onJoinOK userName=" << m_userName;
    m_littleVideo->toolbarRow->title = m_userName;

    QString number = g_pAppConfig->getConfId();
    if (!number.isEmpty()) {
        // Puts a space after the fourth character, so "123456789" becomes "1234 56789". qMin keeps
        // the position inside a shorter number: "123" gets its space at position 3, the end.
        number.insert(qMin(4, number.size()), QLatin1Char(' '));
        // Appends to the present title, which works for repeated joins only because onLeaveOK()
        // puts the plain title back.
        setWindowTitle(windowTitle() + QStringLiteral(" (会议号: ") + number + QLatin1Char(')'));
    }

    // Made anew for each join, because onLeaveOK() deletes it. Its changes go straight to the
    // objects they concern: the video view, the holder of the own camera and this window.
    m_setDialog = new SetDialog(this);
    MyselfVideoHolder* holder = MyselfVideoHolder::_self;
    connect(m_setDialog, &SetDialog::alwayshowNameChange, m_videoWidget,
            &VideoDisplayWidget::onDisplayChannelName);
    connect(m_setDialog, &SetDialog::autoVideoQualityChange, holder,
            &MyselfVideoHolder::onAutosetMyvideo);
    connect(m_setDialog, &SetDialog::joinCloseVideoChange, holder,
            &MyselfVideoHolder::onDisableDevice);
    connect(m_setDialog, &SetDialog::usingImageChange, holder, &MyselfVideoHolder::onMirrorMyvideo);
    connect(m_setDialog, &SetDialog::PPTSupportFlashChange, this,
            &MainForm::slot_Configure_OnPPTSupportFlashChange);
    connect(m_setDialog, &SetDialog::switchDocViewChange, this,
            &MainForm::slot_Configure_OnSwitchDocViewChange);

    // leaveConfSubmit() has set this for the previous conference; while it stays set the toolbar's
    // leave button does nothing and closeEvent() does not ask.
    m_leaving = false;

    // The scanner lives only for this one scan: the cameras it reports during onTimeout() reach
    // the holder, and the scanner is gone when the function returns.
    CameraScaner scanner(this);
    connect(&scanner, &CameraScaner::newCamera, holder, &MyselfVideoHolder::onNewCamera);
    connect(&scanner, &CameraScaner::removeCamera, holder, &MyselfVideoHolder::onRemoveCamera);
    scanner.onTimeout();
}

// The limit is only stored here; it is handed to the list each time the participants button is
// clicked.
void MainForm::SetConfInfo(QString name, int maxUsers) {
    m_confName = name;
    m_maxUsers = maxUsers;
}

// Takes down what a conference has built up and empties the forms. The destructor runs it as well,
// so the list and chat may be null here, while the two video widgets have to exist.
void MainForm::onLeaveOK() {
    m_closePause->stop();  // the window is hidden already: nothing is left to close
    setWindowTitle(kTitle);
    if (MyselfVideoHolder* holder = MyselfVideoHolder::_self) {
        holder->enrolled = false;
        holder->camera.setVideoFitler(nullptr);
        holder->close();
        holder->cameras.clear();
    }
    m_videoWidget->m_bJoined = false;
    m_videoWidget->reset();
    m_littleVideo->videoArea->m_bJoined = false;
    m_littleVideo->videoArea->reset();

    if (m_minormax) m_minormax->hide();
    if (m_invite) m_invite->close();

    if (m_dsForm) m_dsForm->Cleanup();
    m_dsSink.Cleanup();
    if (m_userInfoForm) {
        m_userInfoForm->Cleanup();
        m_userInfoForm->close();
    }
    if (m_chatDlg) {
        m_chatDlg->cleanUp();
        m_chatDlg->close();
    }
    if (m_asDlg) m_asDlg->cleanUp();
    m_userInfo.Cleanup();

    if (m_setDialog) {
        // The connections are cut before the deletion, so that nothing the dialog emits on its way
        // out still reaches this window or the video view.
        m_setDialog->disconnect(this);
        m_setDialog->disconnect(m_videoWidget);
        // These three signals lead to the holder. A null receiver cuts every connection of the
        // signal, so the holder need not be looked up.
        disconnect(m_setDialog, &SetDialog::autoVideoQualityChange, nullptr, nullptr);
        disconnect(m_setDialog, &SetDialog::joinCloseVideoChange, nullptr, nullptr);
        disconnect(m_setDialog, &SetDialog::usingImageChange, nullptr, nullptr);
        delete m_setDialog;
        m_setDialog = nullptr;
    }
    // The toolbar goes with the conference; the next join gets a new one, whose audio and video
    // buttons start out offering to open the devices.
    destoryToolbar();
    releaseSDK();
}

// A close takes two passes. The first asks the user, requests the leave, refuses the event and
// starts m_closePause; when that runs out, close() is called again and this function comes back
// with m_closePauseOver set, which lets the window go without another question.
void MainForm::closeEvent(QCloseEvent* event) {
    if (m_closePauseOver) {
        // Used up at once, so that a window shown again for another conference asks at its next
        // close.
        m_closePauseOver = false;
        event->accept();
        return;
    }
    if (m_closePause->isActive()) {  // the leave of this close is on its way already
        event->ignore();
        return;
    }
    // Each close asks again: a leave cancelled in an earlier close must not keep this one open.
    m_leaveCancelled = false;
    // The list, the invitation and the chat are windows of their own, which Qt does not close
    // along with this one. They are closed before the question is asked, so they stay closed even
    // if the user then cancels.
    if (m_userInfoForm) m_userInfoForm->close();
    if (m_setDialog) m_setDialog->close();
    if (m_invite) m_invite->close();
    if (m_chatDlg) m_chatDlg->close();

    // Read before the dialog, because a confirmation in it sets m_leaving. Three cases pass the
    // test for a cancel: a leave begun earlier (true here) is requested again; one confirmed just
    // now (false here, m_leaving true) was sent by leaveConfSubmit() and is not repeated; a dialog
    // that ended with neither signal (both false) counts as a leave and is requested below.
    const bool leavingBefore = m_leaving;
    // Over the window whose close box asked, as the toolbar's leave asks.
    if (!m_leaving) runLeaveDialog(this, true);
    if (m_leaveCancelled) {
        event->ignore();
        return;
    }
    // A leave confirmed in this close's own dialog has been requested already.
    if (leavingBefore || !m_leaving) {
        // Without a manager the request is left out, but the window still closes after the pause.
        if (IConfManager* manager = getConfManager()) manager->LeaveConf();
    }
    // The leave is given a second to go out before the window goes, the window answering
    // meanwhile.
    event->ignore();
    m_closePause->start(kClosePauseMs);
}

// connectCancel tells whether the caller has to learn of a cancel: closeEvent() does, to keep the
// window open, while after the toolbar's leave there is nothing to undo. exec() runs a nested
// event loop, so other handlers may have changed this window's state by the time it returns.
void MainForm::runLeaveDialog(QWidget* parent, bool connectCancel) {
    LeaveDialog dialog(parent);
    connect(&dialog, &LeaveDialog::chooseConfirm, this, &MainForm::leaveConfSubmit);
    if (connectCancel)
        connect(&dialog, &LeaveDialog::chooseCancel, this, &MainForm::cancleConfSubmit);
    dialog.exec();
}

// m_leaveConfirmed has to be set before getNormalScreen(), which would otherwise put back the full
// screen saved by getChangeLitte(). m_leaving records that the request has gone out, so that
// closeEvent() does not ask or send it a second time for this dialog.
void MainForm::leaveConfSubmit() {
    if (IConfManager* manager = getConfManager()) manager->LeaveConf();
    m_leaveConfirmed = true;
    getNormalScreen();
    m_leaving = true;
}

void MainForm::cancleConfSubmit() { m_leaveCancelled = true; }

void MainForm::OnVideoStateChange(unsigned long dwUserID, unsigned long dwVideoChannelID,
                                  bool bOpened) {
    qDebug() << "MainForm::OnVideoStateChange  dwUserID=" << dwUserID << dwVideoChannelID
             << bOpened;
    // The display widgets only show or hide a tile for the list's choice; the subscription that
    // brings another participant's pictures is asked for here, once for both of them.
    if (dwUserID != LocalUserId()) {
        if (IVideo* video = ConfComponents().getVideo()) {
            if (bOpened) {
                video->SetHardDecoder(dwVideoChannelID, false);
                video->OpenVideo(dwVideoChannelID);
            } else {
                video->CloseVideo(dwVideoChannelID);
            }
        }
    }
    VideoDisplayWidget* little = m_littleVideo ? m_littleVideo->videoArea : nullptr;
    // The cast gives both elements one type; without it the compiler could not deduce the type of
    // the braced list. The little display may be null, hence the test in the loop.
    for (VideoDisplayWidget* display : {static_cast<VideoDisplayWidget*>(m_videoWidget), little}) {
        if (!display) continue;
        if (bOpened)
            display->onNewVideo(dwUserID, dwVideoChannelID, false);
        else
            display->onCloseVideo(dwVideoChannelID, false);
    }
}

// The list shows the camera closed; the tiles keep their place without its last picture.
void MainForm::onChannelPauseUpdate(unsigned long channel, bool paused) {
    qDebug() << "MainForm::onChannelPauseUpdate:" << channel << paused;
    // The list is told whether the camera is open, the opposite of paused.
    m_userInfo.SetVideoState(channel, !paused);
    VideoDisplayWidget* little = m_littleVideo ? m_littleVideo->videoArea : nullptr;
    for (VideoDisplayWidget* display : {static_cast<VideoDisplayWidget*>(m_videoWidget), little})
        if (display) display->onChannelPaused(channel, paused);
}

// Only logs the choice; the toolbar's microphone button follows onMicrophoneReport() instead.
void MainForm::OnAudioStateChange(unsigned long dwUserID, bool bOpened) {
    qDebug() << "MainForm::OnAudioStateChange  dwUserID=" << dwUserID << bOpened;
}

void MainForm::slot_callresponse(bool bStart, int Calltime, unsigned long dwId) {
    if (!m_callDlg) return;
    if (!bStart) {
        // The stop arrives while the exec() at the end of this function is still running its
        // nested event loop; reject() ends that loop.
        m_callDlg->reject();
        return;
    }
    // Centres the dialog over this window. The dialog is placed in screen coordinates, so the
    // window's own position is added: a window 1000 wide at x 200 and a dialog 400 wide give (1000
    // - 400) / 2 + 200 = 500.
    m_callDlg->move((width() - m_callDlg->width()) / 2 + x(),
                    (height() - m_callDlg->height()) / 2 + y());
    m_callDlg->call_Response(true, Calltime, dwId);
    m_callDlg->exec();
}

// Takes the same numbers as the stored setting, 2 for on, and applies them to the form at once.
void MainForm::slot_Configure_OnPPTSupportFlashChange(int newValue) {
    if (m_dsForm) m_dsForm->EnablePptStepData(newValue == 2);
}

void MainForm::slot_Configure_OnSwitchDocViewChange(int newValue) {
    // Read by OnNewDoc() when a document arrives, so a change does not touch the view shown now.
    m_switchDocView = newValue == 2;
}

// ---- The toolbar

void MainForm::createToolbar() {
    // Called by the constructor and again at each join. An existing toolbar is kept, with the
    // connections it already has.
    if (m_toolBar) return;
    m_toolBar = new ToolBarWidget(this);
    m_toolBar->m_background = kSkin + QStringLiteral("background.png");
    m_toolBar->show();
    m_toolBar->setSize(QSize(width(), kToolbarHeight));
    m_toolBar->move(0, height() - kToolbarHeight);

    delete m_toolBarHolder;
    m_toolBarHolder = new ToolBarHolder(m_toolBar, ToolBarHolder::KickBottom, kHideDelayMs);

    connectRows({
        {m_toolBar, "buttonClicked(QString)", this, "onToorBarButtonClicked(QString)"},
        {m_toolBar, "active()", this, "onToolBarActive()"},
        {m_toolBar, "inactive()", this, "onToolBarInactive()"},
        {m_toolBar, "toolbarEvent(bool)", this, "getToolbarEvent(bool)"},
    });
    // During the constructor's call the form does not exist yet and SetupDsForm() makes this
    // connection; for a toolbar rebuilt later it is made here, so each toolbar is connected once.
    if (m_dsForm)
        connectRows({{m_toolBar, "toolbarEvent(bool)", m_dsForm, "onMainToolbarEvent(bool)"}});
    // A rebuilt toolbar must drive the viewer's bar as the first one did.
    if (m_asDlg)
        connectRows({{m_toolBar, "toolbarEvent(bool)", m_asDlg, "onMainToolbarEvent(bool)"}});
    // These two connect the window to itself and outlive the toolbar. Without UniqueConnection
    // each rebuild would add another pair and the slots would run several times for one signal.
    connectRows({{this, "setToolbarEnter()", this, "getToolbarEnter()", Qt::UniqueConnection},
                 {this, "setToolbarLeave()", this, "getToolbarLeave()", Qt::UniqueConnection}});

    const QFont font = buttonFont();
    m_audioBtn = twoFunctionButton(kCloseAudio, "gbyp.png", kOpenAudio, "dkyp.png");
    m_audioBtn->setTitle(m_audioBtn->name(), font);
    // Nothing opens the microphone at a join: the button first offers to open it.
    onCloseMyMircophone();
    m_toolBar->addButton(m_audioBtn, ToolBarWidget::AlignLeft, kButtonWidth);

    m_videoBtn = twoFunctionButton(kCloseVideo, "gbsp.png", kOpenVideo, "dksp.png");
    m_videoBtn->setTitle(m_videoBtn->name(), font);
    // Nothing shows the own video before the camera opens: the button first offers to open it.
    onCloseMyVideo();
    m_toolBar->addButton(m_videoBtn, ToolBarWidget::AlignLeft, kButtonWidth);

    m_newBtn = new PopupMenuButton(m_toolBar);
    m_newBtn->setTitle(kNew, font);
    setImages(m_newBtn, "xj.png");
    m_newBtn->m_menuCreator = [this](PopupMenuButton* button) { return onNewMenuCreate(button); };
    connect(m_newBtn, &PopupMenuButton::menuAction, this, &MainForm::onNewMenuAction);
    m_toolBar->addButton(m_newBtn, ToolBarWidget::AlignCenter, kButtonWidth);

    m_chatBtn = new BubbleButton;
    m_chatBtn->setTitle(kChat, font);
    setImages(m_chatBtn, "lt.png");
    m_toolBar->addButton(m_chatBtn, ToolBarWidget::AlignCenter, kButtonWidth);

    m_userListBtn = new BubbleButton;
    m_userListBtn->setTitle(kParticipants, font);
    setImages(m_userListBtn, "rylb.png");
    m_toolBar->addButton(m_userListBtn, ToolBarWidget::AlignCenter, kButtonWidth);

    for (const char* name : {kSettings, kLeave}) {
        MyButton* button = new MyButton;
        button->setTitle(name, font);
        // Compares the pointers, not the texts, which works because the loop takes its names from
        // the two constants themselves.
        setImages(button, name == kSettings ? "sz.png" : "tc.png");
        m_toolBar->addButton(button, ToolBarWidget::AlignRight, kButtonWidth);
        if (name == kSettings) m_settingsBtn = button;
    }

    m_toolBar->raise();
    m_toolBarHolder->start();
}

// The holder goes before the toolbar it was made for. The button pointers have to become null with
// it, because slots such as onShowUnreadMsg(), getUserNum() and onCloseMyVideo() test them and may
// still be called while there is no toolbar.
void MainForm::destoryToolbar() {
    delete m_toolBarHolder;
    m_toolBarHolder = nullptr;
    delete m_toolBar;
    m_toolBar = nullptr;
    m_audioBtn = nullptr;
    m_videoBtn = nullptr;
    m_newBtn = nullptr;
    m_chatBtn = nullptr;
    m_userListBtn = nullptr;
    m_settingsBtn = nullptr;
    m_docBtn = nullptr;
    m_screenBtn = nullptr;
}

PopupMenu* MainForm::onNewMenuCreate(PopupMenuButton* button) {
    PopupMenu* menu = new PopupMenu(button);
    // The item's text is what onNewMenuAction() compares, so both have to use the same constant.
    menu->addItem(new PopupMenuItem(kInvite, new PopupMenuQWidget(kInvite, nullptr)));
    return menu;
}

void MainForm::onNewMenuAction(QString text) {
    if (text != kInvite) return;
    // Only the newest invitation is kept; an older one is closed and deletes itself.
    if (m_invite) m_invite->close();
    m_invite = new InviteAsk(nullptr);
    // The invitation has no parent, so closing it is what frees it; onLeaveOK() closes one that is
    // still open.
    m_invite->setAttribute(Qt::WA_DeleteOnClose);
    m_invite->show();
    m_invite->raise();
}

// Chooses the action by the button's caption. For a two-function button that is the caption it
// showed, thus the action wanted. OnNewDoc() and OnStartDeskTop() call this directly, so that an
// automatic switch takes the same path as a click.
void MainForm::onToorBarButtonClicked(QString name) {
    qDebug() << "MainForm::onToorBarButtonClicked:" << name;
    VideoDisplayWidget* little = m_littleVideo ? m_littleVideo->videoArea : nullptr;
    if (name == kLeave) {
        if (m_leaving) return;
        // Remembered for getNormalScreen(), which runs when the leave is confirmed and then ends
        // the full screen.
        if (windowState() == Qt::WindowFullScreen) m_leaveFromFullScreen = true;
        runLeaveDialog(this, false);
    } else if (name == kOpenVideo || name == kCloseVideo) {
        const bool open = name == kOpenVideo;
        IVideo* video = ConfComponents().getVideo();
        if (open)
            video->OpenMyVideo();
        else
            video->CloseMyVideo();
        // The library is asked first, then each display opens or closes its own picture.
        for (VideoDisplayWidget* display :
             {static_cast<VideoDisplayWidget*>(m_videoWidget), little}) {
            if (!display) continue;
            if (open)
                display->openMyVideo();
            else
                display->closeMyVideo();
        }
        // The own row shows a camera that sends only while the camera is really open.
        const bool sending = open && MyselfVideoHolder::_self && MyselfVideoHolder::_self->opened;
        if (m_userInfoForm) m_userInfoForm->SetLocalVideoState(sending);
    } else if (name == kOpenAudio || name == kCloseAudio) {
        const bool open = name == kOpenAudio;
        // The button is not turned here: onMicrophoneReport() does it when the library reports the
        // microphone. Only the user's own row in the list is set at once.
        ConfComponents().getAudio()->OpenAudio(open ? 1 : 0);
        if (m_userInfoForm) m_userInfoForm->SetLocalAudioState(open);
    } else if (name == kSettings) {
        if (!m_setDialog) m_setDialog = new SetDialog(this);
        if (!m_setDialog->isVisible()) m_setDialog->show();
        m_setDialog->raise();
    } else if (name == kDesktop) {
        toggleDesktop();
    } else if (name == kDocument) {
        toggleDocument();
    } else if (name == kParticipants) {
        if (!m_userInfoForm) return;
        m_userInfoForm->SetMaxConferenceUserNum(m_maxUsers);
        // The chat is passed along so that, when visible, its frame can be handed to PlacePanel()
        // as taken; openChat() does the same with the list.
        openPanel(m_userInfoForm, m_userInfoPlacedAt, m_chatDlg);
    } else if (name == kChat) {
        openChat();
    }
}

void MainForm::openChat() {
    if (m_chatDlg) openPanel(m_chatDlg, m_chatPlacedAt, m_userInfoForm);
}

// Each opening places a panel afresh, by where this window is now, unless the person has moved
// it since and it is still on a screen. A hidden window no longer knows its frame, so the
// panels' frames are reckoned from this window's.
void MainForm::openPanel(QWidget* panel, std::optional<QPoint>& placedAt, const QWidget* other) {
    // Brings a minimised panel back to its normal size before it is shown.
    panel->setWindowState(Qt::WindowNoState);
    // A panel already on screen is only brought to the front, not moved.
    if (panel->isHidden()) {
        const QMargins frameMargins = decoration();
        // The panel's inner rectangle grown by the frame: inner corner (110, 130) with margins of
        // 10 at the left and 30 at the top gives the frame corner (100, 100), the form in which
        // placedAt is kept.
        const QRect frame = panel->geometry().marginsAdded(frameMargins);
        QScreen* on = QGuiApplication::screenAt(frame.center());
        // placedAt holds the frame corner chosen at the last opening. A different corner now means
        // that the person has moved the panel; with no earlier opening it counts as not moved.
        const bool moved = placedAt && *placedAt != frame.topLeft();
        // The present place is kept only when the person chose it and the whole frame lies in the
        // available area of the screen under its centre. A panel partly outside, or on a screen
        // that is gone, is placed afresh.
        if (!moved || !on || !on->availableGeometry().contains(frame)) {
            // The toolbar's band at the bottom of this window, turned into screen coordinates like
            // the other rectangles.
            const QRect toolbar(mapToGlobal(QPoint(0, height() - kToolbarHeight)),
                                QSize(width(), kToolbarHeight));
            QVector<QRect> open;
            if (other && other->isVisible()) open << other->geometry().marginsAdded(frameMargins);
            placedAt =
                PlacePanel(screen()->availableGeometry(), geometry().marginsAdded(frameMargins),
                           toolbar, frame.size(), open);
            // Until this window's frame is known, the panel's move asks for its frame's place.
            if (frameMargins.isNull())
                panel->move(*placedAt);
            else
                panel->setGeometry(QRect(
                    *placedAt + QPoint(frameMargins.left(), frameMargins.top()), panel->size()));
        }
    }
    panel->show();
    panel->raise();
    // The window manager keeps an active full-screen window above the others: the panel the
    // person asks for over it comes in front only as the active one.
    panel->activateWindow();
}

// Asked of the window itself: the widget's frame is brought up to date only when the window
// next moves, and the window manager may frame it after it has.
QMargins MainForm::decoration() {
    // There is no window handle before the native window has been created; the margins are then
    // null.
    const QMargins margins = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    // In full screen there is no frame, and null margins mean that it is not known yet. In both
    // cases the last known margins are returned, so openPanel() can still reckon with the panels'
    // frames.
    if (!isFullScreen() && !margins.isNull()) m_decoration = margins;
    return m_decoration;
}

// Makes a button that lasts as long as its share. The caller stores the pointer, and
// removeSharingButton() later deletes the button.
MyButton* MainForm::addSharingButton(const QString& name, const QString& image) {
    MyButton* button = new MyButton;
    button->setTitle(name, buttonFont());
    setImages(button, image);
    button->m_keepSelected = true;
    if (m_toolBar) m_toolBar->addButton(button, ToolBarWidget::AlignCenter, kButtonWidth);
    return button;
}

// Takes the member by reference so that it becomes null along with the deletion; a null member is
// how the other methods see that there is no such share. The button is taken out of the toolbar
// before it is deleted, and the toolbar is redrawn without it.
void MainForm::removeSharingButton(MyButton*& button) {
    if (!button) return;
    if (m_toolBar) m_toolBar->delButton(button, ToolBarWidget::AlignCenter);
    delete button;
    button = nullptr;
    if (m_toolBar) m_toolBar->update();
}

void MainForm::OnNewDoc(int, int, const unsigned char*, int, int) {
    // One button serves all documents: it is made at the first, and later ones find it.
    if (!m_docBtn) m_docBtn = addSharingButton(kDocument, "wdgx.png");
    // The click is sent only to an unselected button, because toggleDocument() reverses the
    // selection: sent to a selected one it would hide the documents just when a new one arrives.
    if (m_switchDocView && !m_docBtn->isSelected()) onToorBarButtonClicked(kDocument);
}

void MainForm::OnHaveNoDoc() {
    // Removed first, so getNormalScreen() finds no document button to deselect.
    removeSharingButton(m_docBtn);
    getNormalScreen();
}

void MainForm::OnStartDeskTop() {
    if (!m_screenBtn) {
        // Saved only at the first report of a start, before the click below takes the window to
        // full screen. Saved again at a repeated start, it would be the full screen itself that
        // OnStopDeskTop() gives back.
        m_stateBeforeShare = windowState();
        m_documentBeforeShare = isSelected(m_docBtn);
        m_screenBtn = addSharingButton(kDesktop, "pmgx.png");
    }
    // As with documents, a click on a selected button would switch the shared desktop off.
    if (!m_screenBtn->isSelected()) onToorBarButtonClicked(kDesktop);
}

void MainForm::OnStopDeskTop() {
    // A failure is reported as a stop, and the library may report the stop itself after it:
    // only the first one ends the share.
    if (!m_screenBtn) return;
    removeSharingButton(m_screenBtn);
    if (m_minormax) m_minormax->hide();
    // The share took the window to full screen over its own view: both are given back, the
    // document view only while a document is still open.
    if (m_documentBeforeShare && m_docBtn)
        showDocumentView();
    else
        getNormalScreen();
    // Comes last, because getNormalScreen() may set a window state of its own; the one from before
    // the share has to win. Leaving the full screen this way also makes changeEvent() raise the
    // panels again.
    setWindowState(m_stateBeforeShare);
}

void MainForm::onShowUnreadMsg(int count) {
    if (!m_chatBtn) return;
    // Zero clears the text and both pictures, so that no bubble reading 0 stays on the button.
    if (count != 0) {
        m_chatBtn->m_bigBubble = kSkin + QStringLiteral("msg/qp_d.png");
        m_chatBtn->m_smallBubble = kSkin + QStringLiteral("msg/qp_x.png");
        m_chatBtn->m_bubbleText = QString::number(count);
    } else {
        m_chatBtn->m_bubbleText.clear();
        m_chatBtn->m_bigBubble.clear();
        m_chatBtn->m_smallBubble.clear();
    }
    // The bubble's fields are set directly, so the redraw has to be asked for here.
    emit m_chatBtn->repaint(m_chatBtn->rect());
}

void MainForm::getUserNum(unsigned int userNum) {
    qDebug() << "MainForm::getUserNum userNum = " << userNum;
    // The number is kept because setLittleCaption() is called again whenever the little window is
    // docked or floated; the text goes to the bubble of the participants button.
    m_userNum = static_cast<int>(userNum);
    m_userNumText = QString::number(userNum);
    setLittleCaption();
    if (m_userListBtn) {
        m_userListBtn->m_bubbleText = m_userNumText;
        emit m_userListBtn->repaint(m_userListBtn->rect());
    }
}

// The others learn from the own channel whether the camera sends; the encoder's own pause
// follows whether anybody watches, so it cannot tell them.
void MainForm::onOpenMyVideo() {
    qDebug() << "MainForm::onOpenMyVideo()";
    // Function 0 offers to close the video, the next thing to do with an open camera.
    if (m_videoBtn) m_videoBtn->changed2Function(0);
    // The channel is announced as sending only if the holder really has the camera open; otherwise
    // it stays paused although the button has turned.
    const bool opened = MyselfVideoHolder::_self && MyselfVideoHolder::_self->opened;
    if (IVideo* video = ConfComponents().getVideo()) video->SetLocalChannelPaused(!opened);
}

// Runs when the own video closes and also from createToolbar() to set the starting state, so
// neither the button nor the library's video part is taken for granted.
void MainForm::onCloseMyVideo() {
    qDebug() << "MainForm::onCloseMyVideo()";
    if (m_videoBtn) m_videoBtn->changed2Function(1);
    if (IVideo* video = ConfComponents().getVideo()) video->SetLocalChannelPaused(true);
}

void MainForm::onOpenMyMircophone() {
    if (m_audioBtn) m_audioBtn->changed2Function(0);
}

void MainForm::onCloseMyMircophone() {
    if (m_audioBtn) m_audioBtn->changed2Function(1);
}

// The library reports the own microphone as it reports the others': the button follows it.
void MainForm::onMicrophoneReport(unsigned long user, bool hasDevice, bool open) {
    // Stays 0 when there is no client, so a report for another number is then ignored.
    unsigned int self = 0;
    if (IConfClient* client = ConfComponents().getConfClient()) client->GetSelfID(&self);
    if (user != self) return;
    // A microphone without a device counts as closed, whatever open says.
    if (hasDevice && open)
        onOpenMyMircophone();
    else
        onCloseMyMircophone();
}

void MainForm::enterEvent(QEvent* event) {
    QWidget::enterEvent(event);
    qDebug() << "MainFrom::enterEvent";
    pointerCameIn();
}

// Shared by enterEvent() and mouseMoveEvent(). It first lifts the hiding that leaveEvent() has put
// on the toolbar, then tells the views through mouseEnter() and moves the docked small windows up
// through getToolbarEnter().
void MainForm::pointerCameIn() {
    if (m_toolBarHolder) m_toolBarHolder->alwaysHide(false);
    emit mouseEnter();
    emit setToolbarEnter();
}

void MainForm::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // In full screen the pointer leaves only for another screen; the bar keeps its timer.
    if (windowState() == Qt::WindowFullScreen) return;
    // Qt hands a crossing that the window system reports for another of the program's windows
    // (the list, the chat) to the widget that had the pointer last, which may be one of this
    // window's. Only the window system can tell whether the pointer has left this one.
    if (QGuiApplication::topLevelAt(QCursor::pos()) == windowHandle()) return;
    qDebug() << "MainFrom::leaveEvent";
    // The counterpart of pointerCameIn(). If the leave proves wrong, the next mouse move finds
    // isAlwaysHidden() true and takes it back.
    if (m_toolBarHolder) m_toolBarHolder->alwaysHide(true);
    emit mouseLeave();
    emit setToolbarLeave();
}

void MainForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Until someone places it, the window opens centred on the screen the user was looking at:
    // the one of the window active as it comes (the login dialog), else the primary one.
    if (!event->spontaneous() && !testAttribute(Qt::WA_Moved)) {
        // This window may itself be the active one by now, and its own screen says nothing about
        // where the user was looking; the primary screen is used then.
        QWidget* from = QApplication::activeWindow();
        QScreen* screen = from && from != this ? from->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            const QRect area = screen->availableGeometry();
            const QSize frame = frameGeometry().size();
            // Half of the free space goes on each side: an area 1920 wide and a frame 1000 wide
            // give 460. qMax stops a frame larger than the area from starting outside it: 800 and
            // 1000 would give -100 and become 0. The move also sets WA_Moved, so the next show
            // leaves the window where it is.
            move(area.x() + qMax(0, (area.width() - frame.width()) / 2),
                 area.y() + qMax(0, (area.height() - frame.height()) / 2));
        }
    }
    if (m_toolBar) m_toolBar->move(0, height() - kToolbarHeight);
}

void MainForm::hideEvent(QHideEvent* event) { QWidget::hideEvent(event); }

void MainForm::paintEvent(QPaintEvent*) {}

// ---- Window modes

int MainForm::dockedY(int height, bool raised) const {
    // Gives the top of a small window whose bottom stays kRaised above this window's bottom while
    // the toolbar is out, or kEdge when it is not. With 600 for this window, 200 for the small one
    // and a gap of 10 the result is 390. The parameter hides the member function, hence
    // this->height().
    return this->height() - height - (raised ? kRaised : kEdge);
}

// The default screen's available area, as the desktop widget gives it for screen -1.
QRect MainForm::availableArea() const {
    // Floating small windows are placed by the primary screen, whichever screen the main window is
    // on. Without a screen the result is an empty rectangle.
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void MainForm::setLittleCaption() {
    if (m_littleVideo) m_littleVideo->setCaption(m_userName, m_userNum);
}

void MainForm::dockLittleVideo() {
    // Leaves a little window that is already shown where it is, so switching between documents and
    // desktop does not undo a place the user gave it.
    if (!m_littleVideo || !m_littleVideo->isHidden()) return;
    // As a child the window takes positions relative to this one. setParent() also drops the flags
    // of a floating window and leaves the widget hidden, so show() has to follow.
    m_littleVideo->setParent(this);
    m_littleVideo->resize(kLittleWidth, kLittleHeight);
    // Starts at the raised height, clear of the toolbar; getToolbarLeave() or a toolbar event
    // brings it down later.
    m_littleVideo->move(kEdge, dockedY(m_littleVideo->height(), true));
    m_littleVideo->show();
    setLittleCaption();
    // From here on the toolbar handlers move the little window and the minimised one along with
    // the toolbar.
    m_docked = true;
}

// Used when a sharing button is switched off. Unlike getNormalScreen() it leaves the window state,
// m_docked and the buttons alone; its callers have set the buttons already.
void MainForm::showVideoArea() {
    if (m_dsForm) m_dsForm->hide();
    if (m_littleVideo) m_littleVideo->hide();
    if (m_asDlg) m_asDlg->hide();
    if (m_videoWidget) m_videoWidget->show();
    if (m_minormax) m_minormax->hide();
}

void MainForm::toggleDocument() {
    if (!m_docBtn) return;
    // The selection records which view is wanted, so it is reversed first and the view then
    // follows it.
    m_docBtn->ChanggeSelectState(!m_docBtn->isSelected());
    // At most one of the two sharing buttons is selected, because their views take the same area;
    // toggleDesktop() does the reverse.
    if (isSelected(m_screenBtn)) m_screenBtn->ChanggeSelectState(false);
    if (!m_docBtn->isSelected()) {
        showVideoArea();
        return;
    }
    showDocumentView();
}

void MainForm::showDocumentView() {
    // toggleDocument() arrives with the button already selected, OnStopDeskTop() with it not
    // selected; the test serves both.
    if (m_docBtn && !m_docBtn->isSelected()) m_docBtn->ChanggeSelectState(true);
    if (m_videoWidget) m_videoWidget->hide();
    if (m_asDlg) m_asDlg->hide();
    if (m_dsForm) m_dsForm->show();
    dockLittleVideo();
}

void MainForm::toggleDesktop() {
    if (!m_screenBtn) return;
    m_screenBtn->ChanggeSelectState(!m_screenBtn->isSelected());
    if (isSelected(m_docBtn)) m_docBtn->ChanggeSelectState(false);
    if (!m_screenBtn->isSelected()) {
        showVideoArea();
        return;
    }
    if (m_videoWidget) m_videoWidget->hide();
    if (m_dsForm) m_dsForm->hide();
    if (m_asDlg) m_asDlg->show();
    // The new state comes back through changeEvent(), which tells the views of it. Switching the
    // desktop off again with the button changes the view, not the window state; OnStopDeskTop()
    // restores that.
    showFullScreen();
    if (m_minormax) m_minormax->hide();
    dockLittleVideo();
}

void MainForm::getChangeLitte() {
    // Saved before the full screen is left on the next line, so that getNormalScreen() can bring
    // it back when the main window returns.
    m_savedState = windowState();
    if (m_savedState == Qt::WindowFullScreen) setWindowState(Qt::WindowNoState);
    if (!m_littleVideo) return;
    setLittleCaption();
    // Becomes a window of its own with the floating flags. Changing the parent hides a widget, so
    // it has to be shown again.
    m_littleVideo->setParent(nullptr, toobbarandlittevideowidget::floatingFlags());
    m_littleVideo->pressed = false;
    m_littleVideo->show();
    m_littleVideo->resize(kLittleWidth, kLittleHeight);
    const QRect area = availableArea();
    m_littleVideo->setGeometry(area.left() + kEdge, area.height() - m_littleVideo->height() - kEdge,
                               kLittleWidth, kLittleHeight);
    // Hidden only after the little window is shown. Without a little window the function has
    // returned above, so the user is not left with neither.
    hide();
}

// Returns to the video view from the floating window, the document view or the desktop view, and
// is also run by a confirmed leave. It puts away the little window, deselects the sharing buttons
// and shows the main window again.
void MainForm::getNormalScreen() {
    if (m_littleVideo) m_littleVideo->close();
    if (m_dsForm) m_dsForm->hide();
    if (isSelected(m_docBtn)) m_docBtn->ChanggeSelectState(false);
    if (m_asDlg) m_asDlg->hide();
    if (isSelected(m_screenBtn)) m_screenBtn->ChanggeSelectState(false);
    // Brings back the full screen that getChangeLitte() left, but not when the user is leaving the
    // conference.
    if (m_savedState == Qt::WindowFullScreen && !m_leaveConfirmed)
        setWindowState(Qt::WindowFullScreen);
    // A leave asked for in full screen ends it, whatever the step above did; the flag serves for
    // one leave only.
    if (m_leaveFromFullScreen) {
        setWindowState(Qt::WindowNoState);
        m_leaveFromFullScreen = false;
    }
    show();
    if (m_videoWidget) m_videoWidget->show();
    // Stops the toolbar handlers from moving the small windows until one is docked again.
    m_docked = false;
}

// Does the same for the views and buttons as getNormalScreen(), but leaves the little window and
// the window state untouched.
void MainForm::getMaxVideoEvent() {
    if (m_dsForm) m_dsForm->hide();
    if (isSelected(m_docBtn)) m_docBtn->ChanggeSelectState(false);
    if (m_asDlg) m_asDlg->hide();
    if (isSelected(m_screenBtn)) m_screenBtn->ChanggeSelectState(false);
    if (m_videoWidget) m_videoWidget->show();
    show();
    m_docked = false;
}

void MainForm::getFormMin() {
    if (m_littleVideo) {
        m_littleVideo->pressed = false;
        m_littleVideo->close();
    }
    // Only the latest minimised window and timer are moved and faded; older ones are let go.
    if (m_minTimer) {
        // The old timer has to stop, since timerDoneone() acts on whatever minimised window exists
        // when it fires and would fade the new one too early. deleteLater() puts the deletion off
        // to the event loop, after any running handler has returned.
        m_minTimer->stop();
        m_minTimer->deleteLater();
    }
    m_minTimer = new QTimer;
    connect(m_minTimer, &QTimer::timeout, this, &MainForm::timerDoneone);
    m_minTimer->setSingleShot(true);
    m_minTimer->start(kMinimiseFadeMs);

    if (m_minormax) m_minormax->deleteLater();
    // Docked, it is a child in this window's lower left corner; floating, it is a window of its
    // own on the primary screen.
    m_minormax = new minormax(m_docked ? this : nullptr);
    // By default a child widget does not fill its background and lets its parent show through.
    if (m_docked) m_minormax->setAutoFillBackground(true);
    connect(m_minormax, &minormax::setChildParentEvent, this, &MainForm::getchildWindowEvent);
    connect(m_minormax, &minormax::setMaxVideoEvent, this, &MainForm::getMaxVideoEvent);
    m_minormax->setWindowOpacity(1.0);
    if (m_docked) {
        // The height above the bottom depends on whether the toolbar is out at this moment; later
        // toolbar events adjust it.
        m_minormax->setGeometry(kEdge, dockedY(m_minormax->height(), m_toolbarShown), kMinWidth,
                                kMinHeight);
    } else {
        const QRect area = availableArea();
        m_minormax->setGeometry(area.left() + kEdge, area.height() - m_minormax->height() - kEdge,
                                kMinWidth, kMinHeight);
    }
    m_minormax->show();
}

void MainForm::timerDoneone() {
    if (!m_minormax) return;
    // Window opacity works for windows of their own only. The docked child gets the same effect
    // from its palette below: an alpha of 102 out of 255 is 0.4.
    if (!m_docked) {
        m_minormax->setWindowOpacity(0.4);
        return;
    }
    QPalette palette = m_minormax->palette();
    // All three groups are set, so that the look does not change when the window loses focus or is
    // disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(group, backgroundRole(), QColor(0, 0, 0, 102));
    m_minormax->setPalette(palette);
    m_minormax->setAutoFillBackground(true);
    // The toolbar's background picture is cleared as well, so that it does not cover the
    // translucent fill.
    m_minormax->toolBar()->m_background.clear();
    const QString lessvideo = QStringLiteral(":/src/skin/lessvideo/");
    m_minormax->restoreButton()->m_normalImage = lessvideo + "huanyuan3.png";
    m_minormax->restoreButton()->m_onImage = lessvideo + "huanyuan2.png";
    m_minormax->maxButton()->m_normalImage = lessvideo + "max3.png";
    m_minormax->maxButton()->m_onImage = lessvideo + "max2.png";
    m_minormax->update();
}

// Puts the little window back by the same rule the minimised one was placed by: in the lower left
// of this window when docked, at the height that suits the toolbar, or else in the lower left of
// the primary screen.
void MainForm::getchildWindowEvent() {
    if (!m_littleVideo) return;
    m_littleVideo->show();
    m_littleVideo->pressed = false;
    if (m_docked) {
        if (!m_toolbarShown) {
            m_littleVideo->resize(kLittleWidth, kLittleHeight);
            m_littleVideo->move(kEdge, dockedY(m_littleVideo->height(), false));
        } else {
            m_littleVideo->setGeometry(kEdge, dockedY(m_littleVideo->height(), true), kLittleWidth,
                                       kLittleHeight);
        }
        return;
    }
    const QRect area = availableArea();
    m_littleVideo->setGeometry(area.left() + kEdge, area.height() - m_littleVideo->height() - kEdge,
                               kLittleWidth, kLittleHeight);
}

void MainForm::MaxWindowVideoEvent() { show(); }

void MainForm::slot_OnScreenModeChange(int nScreenMode) {
    // 0 is normal, 1 full screen and 3 minimised; another number leaves the state alone. The
    // numbers sent the other way by changeEvent() are not quite the same: there 3 stands for
    // maximised.
    if (nScreenMode == 0)
        setWindowState(Qt::WindowNoState);
    else if (nScreenMode == 1)
        setWindowState(Qt::WindowFullScreen);
    else if (nScreenMode == 3)
        setWindowState(Qt::WindowMinimized);
    setFocus(Qt::OtherFocusReason);
}

void MainForm::changeEvent(QEvent* event) {
    qDebug() << "MainForm::changeEvent eventType=" << event->type();
    QWidget::changeEvent(event);
    // The cast is valid only for a WindowStateChange event, so the type has to be tested first.
    // The old state is tested by its bit, which also finds a window that was maximised and full
    // screen at once.
    const bool backFromFullScreen =
        event->type() == QEvent::WindowStateChange &&
        (static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowFullScreen);
    // Not only while this window is active: its activation may still be on its way from the
    // window manager when a share ends, and the person may be in a panel.
    if (backFromFullScreen && !isFullScreen() &&
        QGuiApplication::applicationState() == Qt::ApplicationActive)
        raisePanels();
    if (event->type() != QEvent::WindowStateChange) return;
    // Compared as a whole, not by bits: a minimised window, or one that is both maximised and full
    // screen, matches no branch, and the views are told nothing.
    const Qt::WindowStates state = windowState();
    if (state == Qt::WindowFullScreen) {
        if (m_videoWidget) m_videoWidget->m_bMaximized = false;
        emit sgl_WindwosStateChange(1);
    } else if (state == Qt::WindowMaximized) {
        if (m_videoWidget) m_videoWidget->m_bMaximized = true;
        emit sgl_WindwosStateChange(3);
    } else if (state == Qt::WindowNoState) {
        if (m_videoWidget) m_videoWidget->m_bMaximized = false;
        emit sgl_WindwosStateChange(0);
    }
}

// A full-screen view covers the panels; back from it they come in front again, since the view,
// not the person, took them out of sight. A click on the window brings it in front of them, as
// for any window, and its toolbar's buttons bring them back.
void MainForm::raisePanels() {
    // The chat is raised last and so ends up in front of the list where they overlap. Hidden and
    // minimised panels are left as they are.
    for (QWidget* panel : {static_cast<QWidget*>(m_userInfoForm), static_cast<QWidget*>(m_chatDlg)})
        if (panel && panel->isVisible() && !panel->isMinimized()) panel->raise();
}

void MainForm::getToolbarEvent(bool b) {
    // A left edge still at kEdge is the sign that the user has not dragged the docked window
    // sideways; a window at another x is not moved.
    if (m_littleVideo && m_littleVideo->x() == kEdge && m_docked) {
        const int lh = m_littleVideo->height();
        if (b) {
            // A window the user dragged away from the bottom stays where it was put.
            if (m_littleVideo->y() == dockedY(lh, false)) {
                m_toolbarShown = true;
                m_littleVideo->setGeometry(kEdge, dockedY(lh, true), kLittleWidth, kLittleHeight);
            }
        } else {
            m_toolbarShown = false;
            m_littleVideo->setGeometry(kEdge, dockedY(lh, false), kLittleWidth, kLittleHeight);
        }
    }
    if (!m_docked) return;
    // Set here too, so that the flag follows the toolbar even when the little window has been
    // dragged away; the minimised window and resizeEvent() place things by it.
    m_toolbarShown = b;
    if (m_minormax)
        m_minormax->setGeometry(kEdge, dockedY(m_minormax->height(), b), kMinWidth, kMinHeight);
}

// Runs when the pointer enters the window and lifts both docked windows. m_toolbarShown is left
// alone: it changes with the toolbar's own events.
void MainForm::getToolbarEnter() {
    if (m_littleVideo) {
        if (m_littleVideo->x() != kEdge)
            qDebug() << "MainForm::getToolbarEnter x=" << m_littleVideo->x();
        else if (m_docked)
            m_littleVideo->setGeometry(kEdge, dockedY(m_littleVideo->height(), true), kLittleWidth,
                                       kLittleHeight);
    }
    if (m_docked && m_minormax)
        m_minormax->setGeometry(kEdge, dockedY(m_minormax->height(), true), kMinWidth, kMinHeight);
}

// Lowers the docked windows again when the pointer has left, under the same conditions as
// getToolbarEnter().
void MainForm::getToolbarLeave() {
    if (m_littleVideo && m_littleVideo->x() == kEdge && m_docked)
        m_littleVideo->setGeometry(kEdge, dockedY(m_littleVideo->height(), false), kLittleWidth,
                                   kLittleHeight);
    if (m_docked && m_minormax)
        m_minormax->setGeometry(kEdge, dockedY(m_minormax->height(), false), kMinWidth, kMinHeight);
}

void MainForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_toolBar) {
        // The toolbar is stretched to the new width and kept at the bottom edge.
        m_toolBar->setSize(QSize(width(), kToolbarHeight));
        m_toolBar->move(0, height() - kToolbarHeight);
    }
    // All three views are resized, including the hidden ones, so that each has the right size when
    // it is shown next.
    for (QWidget* view : {static_cast<QWidget*>(m_videoWidget), static_cast<QWidget*>(m_dsForm),
                          static_cast<QWidget*>(m_asDlg)})
        if (view) view->resize(size());
    // The small windows are measured from the bottom edge, which has just moved, so their height
    // has to be reckoned again.
    for (QWidget* small : {static_cast<QWidget*>(m_littleVideo), static_cast<QWidget*>(m_minormax)})
        if (small) small->move(kEdge, dockedY(small->height(), m_toolbarShown));
}

void MainForm::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    // A move over the window says the pointer is in it, whatever crossing came last.
    if (m_toolBarHolder && m_toolBarHolder->isAlwaysHidden()) pointerCameIn();
    if (m_toolBarHolder) m_toolBarHolder->kick();
    if (!m_littleVideo) return;
    // Changes the position while holding the little window to its fixed size.
    auto place = [this](int x, int y) {
        m_littleVideo->setGeometry(x, y, kLittleWidth, kLittleHeight);
    };
    // Brings back a little window dragged almost out of sight. In a window 1000 wide the limit is
    // 980, so one at x 985 goes to 750. The four tests run in turn and each reads the present
    // position, so a window lost in a corner is corrected in both directions.
    if (m_littleVideo->x() > width() - 20) place(750, m_littleVideo->y());
    if (m_littleVideo->y() > height() - 20 && m_docked) place(m_littleVideo->x(), 460);
    // Some overhang at the top and left is allowed: at -60 the window stays, at -80 it is set to
    // -50.
    if (m_littleVideo->y() < -70) place(m_littleVideo->x(), -50);
    if (m_littleVideo->x() < -70) place(-50, m_littleVideo->y());
}
