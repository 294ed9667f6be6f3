#ifndef LOGIN_CONFIG_H
#define LOGIN_CONFIG_H

#include <QDialog>
#include <QString>
#include <functional>

#include "client/login/ConfManagerSinkImpl.h"
#include "client/login/SiteRequests.h"

class CLineEdit;
class MainForm;
class OutConf;
class QPushButton;
class QLabel;
class QTimer;
class Ui_LoginConfig;

// The login and join dialog: the site, an optional user login, the conference number, its
// password and the nickname, then the join; after a leave it comes back with the library made
// anew. Lives on the GUI thread. Its site requests run on a worker of their own while the
// loading page shows, and their answers come back here; the manager's reports arrive on the
// library's main thread and only emit signals, delivered here queued.
class LoginConfig : public QDialog, public ConfManagerSinkImpl {
    Q_OBJECT

public:
    explicit LoginConfig(QWidget* parent = nullptr);
    ~LoginConfig() override;

    void init_();
    // The conference lookup; looked up is called with its result once the site has answered.
    void Iconf_info(QString& confId, std::function<void(int)> lookedUp);
    void confJoin(QString confId, QString password, QString nickName);

    void OnJoinConf(int result) override;
    void OnLeaveConf(int errorCode) override;

    // The pause the loading page shows before the password page and before a join request.
    void setJoinPause(int milliseconds) { m_joinPauseMs = milliseconds; }
    MainForm* mainWindow() const { return mainForm; }
    int page() const { return currentPage; }
    // Whether a site request or the pause before a join is still under way.
    bool busy() const;
    // Waits until no site request is inside the library any more, e.g. before it is released.
    void finishSiteRequests() { m_siteRequests.finish(); }

signals:
    void joinOK();
    void joinError();
    void leaveConf(int errorCode);

public slots:
    void onJoinError();
    void onJoinOK();
    void onLeaveConfSlot(int errorCode);
    void on_Confirm_clicked();
    void on_ConfirmCon_clicked();
    void on_startConf_clicked();
    void on_pushButton_2_clicked();
    void on_site_OK_clicked();
    void on_configCancle_clicked();
    void on_retry_clicked();
    void on_returnbtn_clicked();
    void on_cancle_clicked();
    void leaveConfSubmit();
    void timerDoneone();
    void slot_currentPage(int index);
    void on_pushButton_3_clicked();
    void on_btn_back_clicked();
    void on_btn_enter_clicked();
    void on_pushButton_clicked();
    void on_btn8_enter_clicked();
    void on_btn8_cancle_clicked();
    void on_btn_cancle_clicked();
    void on_btn4_enter_clicked();
    // Leaves the loading page: the request under way is abandoned.
    void abandonLoading();

public:
    // The flow, readable by tests and the windows that follow the dialog.
    int flowOrigin = 0;
    int currentPage = 0;
    bool startConfReady = true;
    bool confirmReady = true;
    bool confirmConReady = true;
    bool retryReady = true;
    bool loggedIn = false;
    bool loginByUser = false;
    int needLogin = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createFields();
    void applyLook();
    void showPage(int index);
    void showPage(int index, const QString& title);
    void showFailurePage(const QString& number, const QString& site);
    void decideJoin(int lookup, const QString& number, const QString& nickName);
    // The loading page while the site answers; leaving it returns to the page shown now.
    void showLoading();
    // Runs work with the manager on the site worker, then answered with its result here.
    void onSite(std::function<int(IConfManager*)> work, std::function<void(int)> answered);
    // Runs then after the join pause, the loading page shown meanwhile.
    void afterPause(std::function<void()> then);
    // A number left empty is refused on its page, in the field's own words, before any lookup.
    bool refuseEmptyNumber(CLineEdit* field);
    void showLoginResult(int result, const QString& user);
    void armAll();
    void logout(bool allButtons);
    // The login page, with empty user and password fields.
    void openLoginPage();
    void loginAgain(std::function<void()> then);
    void showLoggedIn(const QString& user);
    bool isLoggedIn(QPushButton* loginButton) const;
    QString setting(const QString& key) const;
    void store(const QString& key, const QString& value);

    Ui_LoginConfig* ui;
    IConfManager* confManager = nullptr;
    MainForm* mainForm = nullptr;

    CLineEdit *siteEdit, *confIdEdit, *nickEdit, *confPwdEdit, *shortConfIdEdit, *shortNickEdit,
        *configSiteEdit, *retrySiteEdit, *retryConfIdEdit, *loginSiteEdit, *loginUserEdit,
        *loginPwdEdit;

    QString confSubject, confPassword, confHost, confStartTime, confEndTime;
    ConfStatus confStatus = ConfStatus(0);
    int attendeeAmount = 0;
    QString currentSite;
    QString siteBeforeConfig;
    QString nickName;
    OutConf* leaveNotice = nullptr;
    QTimer* joinErrorTimer = nullptr;
    QPushButton* loadingCancel = nullptr;
    int m_joinPauseMs = 1000;
    QTimer* m_joinPause = nullptr;
    std::function<void()> m_afterPause;
    int m_pageBeforeLoading = 0;
    SiteRequests m_siteRequests;
};

#endif
