#ifndef MAIN_FORM_H
#define MAIN_FORM_H

#include <QMargins>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

#include "client/chat/Chatsinkimpl.h"
#include "client/mainwindow/AsSinkimpl.h"
#include "client/mainwindow/AudioSinkImpl.h"
#include "client/mainwindow/CDsImpl.h"
#include "client/mainwindow/InviteAsk.h"
#include "client/mainwindow/VideoSinkImpl.h"
#include "client/roster/CUserInfo.h"

class AsDlg;
class BubbleButton;
class CallResponsedlg;
class ChatDlg;
class Frm_Ds;
class Frm_UserInfo;
class MutiFunctionButton;
class MyButton;
class PopupMenu;
class PopupMenuButton;
class QTimer;
class SetDialog;
class ToolBarHolder;
class ToolBarWidget;
class Ui_MainForm;
class VideoWidget;
class minormax;
class toobbarandlittevideowidget;

// The conference window: it owns the sinks through which the library reports to the client,
// creates every conference panel, switches between the video area, the document view and the
// desktop viewer, and carries the auto-hiding toolbar. The login and join dialog makes one for the
// life of the program and hands its sinks to the library after every initialisation.
// Lives on the GUI thread; the sinks are called on library threads and only emit signals.
class MainForm : public QWidget {
    Q_OBJECT

public:
    explicit MainForm(QWidget* parent = nullptr);
    ~MainForm() override;

    void initSDK();
    void releaseSDK();
    void setUserName(QString name);
    void onJoinOK();
    void SetConfInfo(QString name, int maxUsers);
    void onLeaveOK();

    void createToolbar();
    void destoryToolbar();
    PopupMenu* onNewMenuCreate(PopupMenuButton* button);

    // What the window holds, for the dialog and for tests.
    QString userName() const { return m_userName; }
    QString confName() const { return m_confName; }
    int maxUsers() const { return m_maxUsers; }
    int userCount() const { return m_userNum; }
    VideoSinkImpl& videoSink() { return m_videoSink; }
    AudioSinkImpl& audioSink() { return m_audioSink; }
    Chatsinkimpl& chatSink() { return m_chatSink; }
    AsSinkimpl& asSink() { return m_asSink; }
    CDsImpl& dsSink() { return m_dsSink; }
    CUserInfo& userInfo() { return m_userInfo; }
    VideoWidget* videoArea() const { return m_videoWidget; }
    toobbarandlittevideowidget* littleVideo() const { return m_littleVideo; }
    Frm_Ds* documentView() const { return m_dsForm; }
    AsDlg* desktopViewer() const { return m_asDlg; }
    Frm_UserInfo* participantList() const { return m_userInfoForm; }
    ChatDlg* chatWindow() const { return m_chatDlg; }
    CallResponsedlg* rollCallDialog() const { return m_callDlg; }
    SetDialog* settingsDialog() const { return m_setDialog; }
    InviteAsk* invitation() const { return m_invite; }
    minormax* minimisedWindow() const { return m_minormax; }
    QTimer* minimiseTimer() const { return m_minTimer; }
    ToolBarWidget* toolBar() const { return m_toolBar; }
    ToolBarHolder* toolBarHolder() const { return m_toolBarHolder; }
    MutiFunctionButton* audioButton() const { return m_audioBtn; }
    MutiFunctionButton* videoButton() const { return m_videoBtn; }
    PopupMenuButton* newButton() const { return m_newBtn; }
    BubbleButton* chatButton() const { return m_chatBtn; }
    BubbleButton* participantButton() const { return m_userListBtn; }
    MyButton* documentButton() const { return m_docBtn; }
    MyButton* screenButton() const { return m_screenBtn; }
    MyButton* settingsButton() const { return m_settingsBtn; }
    bool isDocked() const { return m_docked; }
    bool isToolbarShown() const { return m_toolbarShown; }
    bool isLeaving() const { return m_leaving; }
    bool isLeaveConfirmed() const { return m_leaveConfirmed; }
    bool isLeaveCancelled() const { return m_leaveCancelled; }
    bool switchesToDocument() const { return m_switchDocView; }
    Qt::WindowStates savedWindowState() const { return m_savedState; }

    // Constants of the window's geometry, in pixels.
    static constexpr int kToolbarHeight = 62;
    static constexpr int kButtonWidth = 82;
    static constexpr int kEdge = 15;
    static constexpr int kRaised = 75;
    static constexpr int kLittleWidth = 180;
    static constexpr int kLittleHeight = 146;
    static constexpr int kMinWidth = 59;
    static constexpr int kMinHeight = 30;

signals:
    void sgl_WindwosStateChange(int state);
    void setChangeLitteVideo();
    void mouseLeave();
    void mouseEnter();
    void setToolbarLeave();
    void setToolbarEnter();

public slots:
    void onToorBarButtonClicked(QString name);
    // As the toolbar's chat button opens it.
    void openChat();
    void onToolBarActive() {}
    void onToolBarInactive() {}
    void onNewMenuAction(QString text);
    void onCloseMyVideo();
    void onOpenMyVideo();
    void onOpenMyMircophone();
    void onCloseMyMircophone();
    void onMicrophoneReport(unsigned long user, bool hasDevice, bool open);
    void onShowUnreadMsg(int count);
    void MaxWindowVideoEvent();
    void OnNewDoc(int nDocType, int nDocID, const unsigned char* docName, int nCurrentPageID,
                  int nPageCount);
    void OnStartDeskTop();
    void OnStopDeskTop();
    void OnHaveNoDoc();
    void slot_OnScreenModeChange(int nScreenMode);
    void timerDoneone();
    void getToolbarEvent(bool b);
    void getToolbarLeave();
    void getToolbarEnter();
    void getChangeLitte();
    void getFormMin();
    void getchildWindowEvent();
    void getMaxVideoEvent();
    void getNormalScreen();
    void getUserNum(unsigned int userNum);
    void OnVideoStateChange(unsigned long dwUserID, unsigned long dwVideoChannelID, bool bOpened);
    void OnAudioStateChange(unsigned long dwUserID, bool bOpened);
    void slot_Configure_OnPPTSupportFlashChange(int newValue);
    void slot_Configure_OnSwitchDocViewChange(int newValue);
    void slot_callresponse(bool bStart, int Calltime, unsigned long dwId);
    void leaveConfSubmit();
    void cancleConfSubmit();
    void onChannelPauseUpdate(unsigned long channel, bool paused);

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void SetupDsForm();
    void setupVideoForm();
    void setupAudioForm();
    void SetupUserInfoForm();
    void SetupChatForm();
    void SetupAsForm();

    void toggleDocument();
    void toggleDesktop();
    // Brings the document view to the front with the document button selected.
    void showDocumentView();
    // Shows the video area again after a sharing view was switched off.
    void showVideoArea();
    // Docks a hidden little-video window at the bottom left of the window.
    void dockLittleVideo();
    void setLittleCaption();
    // The y that puts a small window of the given height at its place above the bottom edge.
    int dockedY(int height, bool raised) const;
    QRect availableArea() const;
    MyButton* addSharingButton(const QString& name, const QString& image);
    void removeSharingButton(MyButton*& button);
    void runLeaveDialog(QWidget* parent, bool connectCancel);
    // Shows the participant list or the chat, clear of this window's toolbar and of the other
    // panel, and brings it to the front.
    void openPanel(QWidget* panel, std::optional<QPoint>& placedAt, const QWidget* other);
    // The window manager's frame around a window of its own, as it frames this one.
    QMargins decoration();
    // Raises the list and the chat where they are open.
    void raisePanels();
    // The pointer is over the window: the toolbar shows and the views hear of it.
    void pointerCameIn();

    Ui_MainForm* ui;
    VideoSinkImpl m_videoSink;
    AudioSinkImpl m_audioSink;
    Chatsinkimpl m_chatSink;
    AsSinkimpl m_asSink;
    CDsImpl m_dsSink;
    CUserInfo m_userInfo;

    VideoWidget* m_videoWidget = nullptr;                 // a child
    toobbarandlittevideowidget* m_littleVideo = nullptr;  // a window, or a child while docked
    Frm_Ds* m_dsForm = nullptr;                           // a child
    AsDlg* m_asDlg = nullptr;                             // a child
    Frm_UserInfo* m_userInfoForm = nullptr;               // a window
    ChatDlg* m_chatDlg = nullptr;                         // a window
    CallResponsedlg* m_callDlg = nullptr;                 // a child dialog
    // Where the list and the chat were last placed (their frames' top left), for telling at the
    // next opening whether the person has moved them since.
    std::optional<QPoint> m_userInfoPlacedAt;
    std::optional<QPoint> m_chatPlacedAt;
    QMargins m_decoration;  // of this window's frame, as last seen outside full screen

    SetDialog* m_setDialog = nullptr;  // from a join to the next leave
    QPointer<InviteAsk> m_invite;      // the newest; deletes itself when closed
    minormax* m_minormax = nullptr;    // the latest minimised window
    QTimer* m_minTimer = nullptr;      // the latest minimise timer
    QTimer* m_closePause = nullptr;    // runs from a close's leave until the window goes
    bool m_closePauseOver = false;

    ToolBarWidget* m_toolBar = nullptr;  // a child; from a join to the next leave
    ToolBarHolder* m_toolBarHolder = nullptr;
    MutiFunctionButton* m_audioBtn = nullptr;  // owned by the toolbar
    MutiFunctionButton* m_videoBtn = nullptr;
    PopupMenuButton* m_newBtn = nullptr;
    BubbleButton* m_chatBtn = nullptr;
    BubbleButton* m_userListBtn = nullptr;
    MyButton* m_settingsBtn = nullptr;
    MyButton* m_docBtn = nullptr;     // only while a document is shared
    MyButton* m_screenBtn = nullptr;  // only while a desktop is shared

    QString m_userName;
    int m_userNum = 0;
    QString m_userNumText;
    QString m_confName;
    int m_maxUsers = 0;

    bool m_switchDocView = false;
    bool m_docked = false;
    bool m_toolbarShown = false;
    bool m_leaving = false;
    bool m_leaveConfirmed = false;
    bool m_leaveFromFullScreen = false;
    bool m_leaveCancelled = false;
    Qt::WindowStates m_savedState = Qt::WindowNoState;
    // What the window was when the current desktop share started, to return to at its end.
    Qt::WindowStates m_stateBeforeShare = Qt::WindowNoState;
    bool m_documentBeforeShare = false;
};

#endif
