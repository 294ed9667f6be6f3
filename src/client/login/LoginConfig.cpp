/*
 * Runs the login and join dialog as a stack of pages, 0 to 7, whose buttons look a conference up,
 * ask for a password or a login where one is needed, and then join. Lookups, joins and logins go
 * through m_siteRequests as a piece of work with an answer, while the loading page is shown.
 * flowOrigin remembers where the flow began and decides which fields an answer reads and which
 * page it returns to. Join and leave reports arrive in the sink methods, which emit signals; the
 * slots behind them show the main form or bring the dialog back.
 */
#include "client/login/LoginConfig.h"

#include <QCloseEvent>
#include <QDebug>
#include <QKeyEvent>
#include <QMovie>
#include <QPalette>
#include <QPixmap>
#include <QTimer>
#include <memory>

#include "client/dialogs/DialogLook.h"
#include "client/dialogs/OutConf.h"
#include "client/dialogs/OverConf.h"
#include "client/dialogs/TextRoom.h"
#include "client/login/CAppConfig.h"
#include "client/login/CLineEdit.h"
#include "client/login/CUtil.h"
#include "client/login/SiteAddress.h"
#include "client/login/Ui_LoginConfig.h"
#include "client/mainwindow/MainForm.h"
#include "conference/IOSAdapter/CConferenceInstance.h"

namespace {

const QString kLogIn = QStringLiteral("登录");
// More than a label: isLoggedIn() compares a button's text with this string, so a login button
// that shows it logs out when clicked, and one that shows kLogIn opens the login page.
const QString kLogOut = QStringLiteral("注销");
const QString kTitleSystem = QStringLiteral("网络会议系统");
const QString kTitleJoin = QStringLiteral("加入会议");
const QString kTitleLogin = QStringLiteral("用户登录");
const QString kTitleConfig = QStringLiteral("站点配置");
// The reasons the library gives when the conference went away without the user asking.
const int kRemovedByHost = 40500;
const int kConferenceEnded = 40300;
// Join results that say the site or the number was wrong before any join was sent.
const int kJoinSiteFailed = -6;
const int kJoinNumberFailed = -4;
const int kLookupBufferBytes = 256;
// How a login on the login page ended, when it did not succeed.
const int kLoginSiteRefused = 1;
const int kLoginRefused = 2;

QString withoutSpaces(QString text) { return text.remove(QLatin1Char(' ')); }

// The site's texts come as zero-padded buffers that need not be terminated.
QString bufferText(const QByteArray& buffer) {
    // indexOf() gives -1 when the buffer holds no zero, and then the whole of it is read. A
    // 256-byte buffer with "abc" and zeros gives 3 and a text of three characters; a zero in the
    // first place gives an empty text.
    const int zero = buffer.indexOf('\0');
    return QString::fromUtf8(buffer.constData(), zero < 0 ? buffer.size() : zero);
}

}  // namespace

// createFields() has to follow setupUi(), whose pages are the parents of the fields, and come
// before everything that fills, styles or focuses a field. init_() stands near the end because it
// needs the main form to exist.
LoginConfig::LoginConfig(QWidget* parent)
    : QDialog(parent), ui(new Ui_LoginConfig) {
    ui->setupUi(this);
    createFields();
    m_joinPause = new QTimer(this);
    m_joinPause->setSingleShot(true);
    connect(m_joinPause, &QTimer::timeout, this, [this] {
        // Taken out of the member before it is called, because the step may itself call
        // afterPause() and store the next one there, as the step of on_Confirm_clicked() does
        // through decideJoin(). Clearing the member after the call would throw that next step
        // away.
        std::function<void()> then = std::move(m_afterPause);
        m_afterPause = nullptr;
        if (then) then();
    });

    connect(ui->stackedWidget, &QStackedWidget::currentChanged, this,
            &LoginConfig::slot_currentPage);
    flowOrigin = 0;
    currentPage = 0;
    armAll();

    const QPixmap help(QStringLiteral(":/src/skin/login/siteget.png"));
    for (QLabel* label : {ui->testlabel, ui->label_8}) {
        label->setPixmap(help);
        label->resize(help.size());
    }

    connect(this, &LoginConfig::joinError, this, &LoginConfig::onJoinError);
    connect(this, &LoginConfig::joinOK, this, &LoginConfig::onJoinOK);
    connect(this, &LoginConfig::leaveConf, this, &LoginConfig::onLeaveConfSlot);

    if (!g_pAppConfig->configMap.contains(QStringLiteral("site"))) {
        showPage(0, kTitleSystem);
    } else {
        showPage(2);
        const QString site = setting(QStringLiteral("site"));
        configSiteEdit->setText(site);
        retrySiteEdit->setText(site);
        loginSiteEdit->setText(retrySiteEdit->text());
        QFont font = this->font();
        font.setPixelSize(26);
        setFont(font);
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        setPalette(palette);
        setWindowTitle(kTitleJoin);
    }
    if (g_pAppConfig->configMap.contains(QStringLiteral("confId"))) {
        shortConfIdEdit->setText(setting(QStringLiteral("confId")));
        retryConfIdEdit->setText(setting(QStringLiteral("confId")));
    }

    setWindowFlags(Qt::WindowMaximizeButtonHint);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setFixedSize(size());

    applyLook();
    const QString nick = g_pAppConfig->configMap.contains(QStringLiteral("username"))
                             ? setting(QStringLiteral("username"))
                             : CUtil::GetSystemUserName();
    nickEdit->setText(nick);
    shortNickEdit->setText(nick);
    ui->testlabel->hide();
    ui->label_8->hide();
    ui->lbl_address->hide();

    mainForm = new MainForm(nullptr);
    mainForm->hide();

    const QPixmap guide(QStringLiteral(":/src/skin/login/guide.png"));
    for (QPushButton* button : {ui->siteInfoconfig, ui->siteInfofa}) {
        button->setIcon(QIcon(guide));
        button->setIconSize(guide.size());
        button->setText(QStringLiteral("如何获取服务器地址"));
        button->installEventFilter(this);
    }
    for (QPushButton* button :
         {ui->Confirm, ui->ConfirmCon, ui->startConf, ui->site_OK, ui->retry}) {
        button->installEventFilter(this);
    }
    QMovie* loading =
        new QMovie(QStringLiteral(":/src/skin/login/loading.gif"), QByteArray(), this);
    ui->gif_lab->setMovie(loading);
    loading->start();
    ui->gif_lab->move(width() / 2 - 20, 10);
    ui->gif_lab->resize(200, 300);
    ui->gif_lab->show();
    // Above the animation, which covers most of the page.
    loadingCancel->raise();

    TextRoom::FitAll(this);
    init_();

    needLogin = 0;
    loggedIn = false;
    loginByUser = false;
}

LoginConfig::~LoginConfig() {
    // Comes first: work still under way holds the manager pointer, and the answers capture this
    // dialog.
    m_siteRequests.finish();
    // The library outlives the dialog: it must report to nobody once the dialog is gone. A
    // library released meanwhile has no manager, and the one kept here is gone with it.
    IConfManager* current = confManager ? getConfManager() : nullptr;
    if (current && current == confManager) current->SetSink(nullptr);
    delete ui;
}

// ui->page to ui->page_7 are the pages that showPage() counts from 0 to 6, so page_6 is the
// loading page 5 and page_7 the login page 6. The widgets made here are children of their page and
// are deleted with it.
void LoginConfig::createFields() {
    auto field = [](QWidget* page, const char* name, QRect at) {
        CLineEdit* edit = new CLineEdit(page);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setGeometry(at);
        return edit;
    };
    siteEdit = field(ui->page, "siteEdit", {200, 70, 221, 31});
    confIdEdit = field(ui->page, "confIdEdit", {200, 120, 221, 31});
    nickEdit = field(ui->page, "nickEdit", {200, 170, 221, 31});
    confPwdEdit = field(ui->page_2, "confPwdEdit", {190, 80, 231, 31});
    shortConfIdEdit = field(ui->page_3, "shortConfIdEdit", {200, 80, 201, 31});
    shortNickEdit = field(ui->page_3, "shortNickEdit", {200, 130, 201, 31});
    configSiteEdit = field(ui->page_4, "configSiteEdit", {160, 100, 301, 31});
    retrySiteEdit = field(ui->page_5, "retrySiteEdit", {160, 120, 291, 31});
    retryConfIdEdit = field(ui->page_5, "retryConfIdEdit", {160, 180, 291, 31});
    loginSiteEdit = field(ui->page_7, "loginSiteEdit", {200, 40, 231, 31});
    loginUserEdit = field(ui->page_7, "loginUserEdit", {200, 90, 231, 31});
    loginPwdEdit = field(ui->page_7, "loginPwdEdit", {200, 140, 231, 31});

    loadingCancel = new QPushButton(QStringLiteral("取消"), ui->page_6);
    loadingCancel->setObjectName(QStringLiteral("loadingCancel"));
    loadingCancel->setGeometry(234, 240, 51, 31);
    connect(loadingCancel, &QPushButton::clicked, this, &LoginConfig::abandonLoading);
}

void LoginConfig::applyLook() {
    // The site fields suggest the deployment's own site, when it has one.
    const QString defaultSite = setting(QStringLiteral("defaultSite"));
    siteEdit->setPlaceholderText(QStringLiteral("请输入站点名"));
    confIdEdit->setPlaceholderText(QStringLiteral("请输入会议号"));
    confPwdEdit->setPlaceholderText(QStringLiteral("请输入会议密码"));
    confPwdEdit->setEchoMode(QLineEdit::Password);
    shortConfIdEdit->setPlaceholderText(QStringLiteral("请输入会议号"));
    configSiteEdit->setPlaceholderText(defaultSite);
    configSiteEdit->setFont(DialogLook::TextFont(18));
    retrySiteEdit->setPlaceholderText(defaultSite);
    retryConfIdEdit->setPlaceholderText(QStringLiteral("请输入会议号"));
    loginSiteEdit->setPlaceholderText(defaultSite);
    loginUserEdit->setPlaceholderText(QStringLiteral("请输入用户名"));
    loginPwdEdit->setPlaceholderText(QStringLiteral("请输入密码"));
    loginPwdEdit->setEchoMode(QLineEdit::Password);

    for (QPushButton* b : {ui->Confirm, ui->ConfirmCon, ui->startConf}) {
        b->setStyleSheet(DialogLook::BlueButtonStyle());
        b->setFont(DialogLook::TextFont(18));
        b->setFixedSize(284, 42);
    }
    for (QPushButton* b : {ui->site_OK, ui->retry}) {
        b->setStyleSheet(DialogLook::BlueButtonStyle());
        b->setFont(DialogLook::TextFont(18));
        b->setFixedSize(114, 42);
    }
    for (QPushButton* b : {ui->btn_enter, ui->btn8_enter}) {
        b->setStyleSheet(DialogLook::BlueButtonStyle());
        b->setFont(DialogLook::TextFont(18));
    }
    for (QPushButton* b :
         {ui->pushButton, ui->returnbtn, ui->pushButton_2, ui->pushButton_3, ui->btn4_enter}) {
        b->setStyleSheet(DialogLook::LinkButtonStyle());
        b->setFont(DialogLook::TextFont(16));
        b->setFlat(true);
    }
    for (QPushButton* b : {ui->configCancle, ui->cancle, ui->btn_cancle, ui->btn_back,
                           ui->btn8_cancle, loadingCancel}) {
        b->setStyleSheet(DialogLook::LinkButtonStyle());
        b->setFont(DialogLook::TextFont(18));
        b->setFlat(true);
    }
    for (QPushButton* b : {ui->siteInfoconfig, ui->siteInfofa}) {
        b->setStyleSheet(DialogLook::LinkButtonStyle());
        b->setFont(DialogLook::TextFont(14));
        b->setFixedSize(180, 40);
        b->setFlat(true);
    }
    for (QLabel* l : {ui->label_23, ui->label_20, ui->label_24}) {
        l->setFont(DialogLook::TextFont(16));
    }
    ui->lbl_address->setFont(DialogLook::TextFont(18));
}

// Used at the start and again after a conference has been left, when the old manager is gone. The
// sink has to be set on each new manager, since otherwise no join or leave report would reach this
// dialog. A null manager stays null and gets no sink.
void LoginConfig::init_() {
    initSDK();
    mainForm->initSDK();
    confManager = getConfManager();
    if (confManager) {
        confManager->SetSink(this);
    }
    CConferenceInstance::GetConferenceInstance()->SetHardDecodeSuport(false);
}

// Does no more than emit a signal: the connections are Qt's automatic kind, which queues the call
// into the dialog's thread when the report comes from another one. Every result but 0 ends in
// onJoinError().
void LoginConfig::OnJoinConf(int result) {
    if (result == 0) {
        emit joinOK();
        return;
    }
    if (result == kJoinSiteFailed) {
        qDebug() << "zhandian  cuowu!!!errorCode";
    } else if (result == kJoinNumberFailed) {
        qDebug() << "huiyihaocuowu!!!";
    }
    // Like any refused join, so the user is not left on the loading page.
    emit joinError();
}

void LoginConfig::OnLeaveConf(int errorCode) { emit leaveConf(errorCode); }

// A pending pause is stopped before leaving, so that its step cannot ask for a join after the
// dialog has been closed. The event stays accepted, as Qt delivers it, and the window closes.
void LoginConfig::closeEvent(QCloseEvent*) {
    if (busy()) abandonLoading();
    if (confManager) {
        confManager->LeaveConf();
    }
}

void LoginConfig::leaveConfSubmit() {
    if (confManager) {
        confManager->LeaveConf();
    }
}

QString LoginConfig::setting(const QString& key) const {
    return g_pAppConfig->configMap.value(key);
}

void LoginConfig::store(const QString& key, const QString& value) {
    g_pAppConfig->configMap[key] = value;
}

bool LoginConfig::busy() const { return m_siteRequests.waiting() || m_joinPause->isActive(); }

void LoginConfig::showLoading() {
    // The loading page can be shown again while it is up, for instance by the pause after a
    // lookup. The page to return to is then left alone: a flow from page 2 keeps 2 through lookup
    // and pause, and Cancel goes back there instead of to page 5.
    if (currentPage != 5) m_pageBeforeLoading = currentPage;
    showPage(5);
    loadingCancel->show();
}

// Gives up whichever wait is running, the request or the pause, and drops the stored step. The
// flow had cleared the flag of the button it started from, so without armAll() that button would
// stay dead on the page returned to.
void LoginConfig::abandonLoading() {
    m_siteRequests.abandon();
    m_joinPause->stop();
    m_afterPause = nullptr;
    armAll();
    showPage(m_pageBeforeLoading);
}

// The work gets the manager pointer as it is now and should read nothing of the dialog; callers
// capture what it needs by value. Its result lies in a shared int, which lives until both
// functions are gone.
void LoginConfig::onSite(std::function<int(IConfManager*)> work,
                         std::function<void(int)> answered) {
    showLoading();
    auto result = std::make_shared<int>(0);
    IConfManager* manager = confManager;
    m_siteRequests.run([manager, work, result] { *result = work(manager); },
                       [answered, result] { answered(*result); });
}

// Room for one step: a further call replaces the one waiting and starts the timer over.
// abandonLoading() can cancel it until the timer fires.
void LoginConfig::afterPause(std::function<void()> then) {
    showLoading();
    m_afterPause = std::move(then);
    m_joinPause->start(m_joinPauseMs);
}

// True tells the caller to stop. Blanks alone count as empty, so "  " is cleared and refused,
// while "12 34" passes and switches off the alert of an earlier attempt; the callers strip its
// blanks themselves.
bool LoginConfig::refuseEmptyNumber(CLineEdit* field) {
    const bool empty = withoutSpaces(field->text()).isEmpty();
    field->setPlaceholderAlert(empty);
    if (empty) {
        field->clear();  // the placeholder, now red, asks for the number
        field->setFocus(Qt::OtherFocusReason);
    }
    return empty;
}

// Each flag lets its button start one flow: the slot returns if the flag is false and clears it
// once its input is accepted, which stops a second click or Return. Here all four are set again,
// when a flow is given up, has failed or has ended.
void LoginConfig::armAll() { startConfReady = confirmReady = confirmConReady = retryReady = true; }

void LoginConfig::showPage(int index) { ui->stackedWidget->setCurrentIndex(index); }

void LoginConfig::showPage(int index, const QString& title) {
    showPage(index);
    setWindowTitle(title);
}

void LoginConfig::showFailurePage(const QString& number, const QString& site) {
    showPage(4);
    retryConfIdEdit->setText(number);
    retrySiteEdit->setText(site);
}

bool LoginConfig::isLoggedIn(QPushButton* loginButton) const {
    return loginButton->text() == kLogOut;
}

namespace {

// What the site said of a conference, as the manager copies it out.
struct ConfLookup {
    int result = 0;
    QByteArray subject{kLookupBufferBytes, '\0'}, password{kLookupBufferBytes, '\0'},
        host{kLookupBufferBytes, '\0'}, start{kLookupBufferBytes, '\0'},
        end{kLookupBufferBytes, '\0'};
    ConfStatus status = ConfStatus(0);
    int attendeeAmount = 0;
    int needLogin = 0;
};

}  // namespace

// Looks the number up at the site that belongs to the flow and calls lookedUp with the outcome.
// Unless that is 2, the conference members and the settings map are updated first, so lookedUp can
// read them. The caller's confId is changed too: it loses its blanks.
void LoginConfig::Iconf_info(QString& confId, std::function<void(int)> lookedUp) {
    QString site;
    // flowOrigin picks the field the site was typed in: 3 the retry form, 1 the full form. The
    // short form has no such field, so flow 2 takes currentSite and, while that is still empty
    // after the start, the stored site.
    switch (flowOrigin) {
        case 3:
            site = retrySiteEdit->text();
            break;
        case 2:
            site = currentSite;
            if (site.isEmpty() && g_pAppConfig->configMap.contains(QStringLiteral("site"))) {
                site = setting(QStringLiteral("site"));
            }
            break;
        case 1:
            site = siteEdit->text();
            break;
        default:
            site = setting(QStringLiteral("site"));
            break;
    }
    site = SiteAddress::WithScheme(site);
    qDebug() << "SetSite11:" << site;
    confId = withoutSpaces(confId);
    const QByteArray siteBytes = site.toUtf8(), number = confId.toUtf8();

    // Shared by work and answer, so the buffers live until both are done. needLogin and status
    // start from the present values, so a lookup that does not set them hands the same values
    // back.
    auto lookup = std::make_shared<ConfLookup>();
    lookup->needLogin = needLogin;
    lookup->status = confStatus;
    IConfManager* manager = confManager;
    showLoading();
    m_siteRequests.run(
        [manager, siteBytes, number, lookup] {
            if (manager->SetSite(siteBytes.constData(), false) != 0) {
                lookup->result = 2;
                return;
            }
            int subjectLength = kLookupBufferBytes, passwordLength = kLookupBufferBytes,
                hostLength = kLookupBufferBytes, startLength = kLookupBufferBytes,
                endLength = kLookupBufferBytes;
            lookup->result = manager->GetConfInfoEx(
                number.constData(), lookup->subject.data(), subjectLength, lookup->password.data(),
                passwordLength, lookup->host.data(), hostLength, lookup->start.data(), startLength,
                lookup->end.data(), endLength, lookup->status, lookup->attendeeAmount,
                lookup->needLogin);
        },
        [this, lookup, confId, lookedUp] {
            // A refused site ends here, before anything is copied, so members and map still hold
            // what an earlier lookup left.
            if (lookup->result == 2) {
                qDebug() << "site error";
                lookedUp(2);
                return;
            }
            confStatus = lookup->status;
            attendeeAmount = lookup->attendeeAmount;
            // Taken over from a successful lookup alone. With needLogin 0 and a result of 3, the 0
            // stays and is stored below as "0", whatever the structure holds by then.
            if (lookup->result == 0) {
                needLogin = lookup->needLogin;
            }
            confSubject = bufferText(lookup->subject);
            confPassword = bufferText(lookup->password);
            confHost = bufferText(lookup->host);
            confStartTime = bufferText(lookup->start);
            confEndTime = bufferText(lookup->end);
            store(QStringLiteral("confId"), confId);
            store(QStringLiteral("confName"), confSubject);
            store(QStringLiteral("confPwd"), confPassword);
            store(QStringLiteral("host"), confHost);
            store(QStringLiteral("startTime"), confStartTime);
            store(QStringLiteral("endTime"), confEndTime);
            store(QStringLiteral("needLogin"), QString::number(needLogin));
            lookedUp(lookup->result);
        });
}

// Each join goes through here. The number loses its blanks, so a caller may pass a field's raw
// text, as on_ConfirmCon_clicked() does. The main form gets the name before the request goes out,
// because a good report from the sink shows that form.
void LoginConfig::confJoin(QString confId, QString password, QString nick) {
    nickName = nick;
    mainForm->setUserName(nick);
    const QByteArray number = withoutSpaces(confId).toUtf8(), passwordBytes = password.toUtf8(),
                     nickBytes = nick.toUtf8();
    // The join asks the site for its reply first; the outcome comes through the sink.
    showLoading();
    loadingCancel->hide();  // a join once asked for is answered through the sink, not dropped
    IConfManager* manager = confManager;
    m_siteRequests.run(
        [manager, number, passwordBytes, nickBytes] {
            manager->JoinConf(number.constData(), passwordBytes.constData(), nickBytes.constData());
        },
        [] {});
}

// Callers have dealt with result 2 before. After the pause, a conference that was found and has a
// password goes to page 1, where on_ConfirmCon_clicked() checks what the user types; otherwise the
// join is sent, even after a failed lookup, and a refusal comes back through the sink.
void LoginConfig::decideJoin(int lookup, const QString& number, const QString& nick) {
    afterPause([this, lookup, number, nick] {
        if (lookup == 0 && !confPassword.isEmpty()) {
            showPage(1, kTitleJoin);
        } else {
            confJoin(number, confPassword, nick);
        }
    });
}

void LoginConfig::loginAgain(std::function<void()> then) {
    const QByteArray user = loginUserEdit->text().trimmed().toUtf8(),
                     password = loginPwdEdit->text().toUtf8();
    onSite(
        [user, password](IConfManager* manager) {
            manager->Login("", "");
            return manager->Login(user.constData(), password.constData());
        },
        [then](int) { then(); });
}

void LoginConfig::on_Confirm_clicked() {
    flowOrigin = 1;
    if (!confirmReady || refuseEmptyNumber(confIdEdit)) {
        return;
    }
    // A login counts for the site in loginSiteEdit. Joining at another one makes the dialog forget
    // it, so that a conference there that needs a login leads to page 7 again.
    if (siteEdit->text() != loginSiteEdit->text()) {
        loggedIn = false;
        loginByUser = false;
    }
    confirmReady = false;
    const QString site = siteEdit->text();
    QString number = withoutSpaces(confIdEdit->text());
    const QString nick = nickEdit->text();
    store(QStringLiteral("site"), site);
    loginSiteEdit->setText(site);
    shortNickEdit->setText(nick);
    store(QStringLiteral("username"), nick);
    Iconf_info(number, [this, site, number, nick](int lookup) {
        if (needLogin != 0) {
            if (!loggedIn) {
                showPage(7, kTitleJoin);
            } else if (lookup == 2) {
                showFailurePage(number, setting(QStringLiteral("site")));
            } else {
                decideJoin(lookup, number, nick);
            }
            return;
        }
        if (lookup == 2) {
            showFailurePage(number, site);
            return;
        }
        // On this path the pause runs twice, here and inside decideJoin(), with the loading page
        // and its Cancel button up throughout.
        afterPause([this, lookup, number, nick] { decideJoin(lookup, number, nick); });
    });
}

void LoginConfig::on_startConf_clicked() {
    if (!startConfReady || refuseEmptyNumber(shortConfIdEdit)) {
        return;
    }
    startConfReady = false;
    flowOrigin = 2;
    QString number = withoutSpaces(shortConfIdEdit->text());
    const QString nick = shortNickEdit->text();
    store(QStringLiteral("username"), nick);
    Iconf_info(number, [this, number, nick](int lookup) {
        // One function for two paths: it runs at once, or as the answer of loginAgain() when the
        // conference wants a login and the user has one.
        auto decide = [this, lookup, number, nick] {
            if (lookup == 2) {
                showFailurePage(number, setting(QStringLiteral("site")));
            } else {
                decideJoin(lookup, number, nick);
            }
        };
        if (needLogin != 1) {
            decide();
        } else if (!loggedIn) {
            showPage(7, kTitleJoin);
        } else {
            loginAgain(decide);
        }
    });
}

void LoginConfig::on_ConfirmCon_clicked() {
    if (!confirmConReady) {
        return;
    }
    // The typed password is compared with the one the lookup brought, without asking the site. On
    // a mismatch confirmConReady stays set, so the user can correct the text and press the button
    // again.
    if (confPwdEdit->text() != confPassword) {
        ui->label_pwderror->setText(QStringLiteral("会议密码有误！"));
        TextRoom::Fit(ui->label_pwderror);
        ui->label_pwderror->show();
        return;
    }
    confirmConReady = false;
    ui->label_pwderror->hide();
    // The number comes from the form the flow began on, since the password page has none of its
    // own. Flows 3 and 2 wait out a pause first; the rest join at once.
    if (flowOrigin == 3) {
        afterPause([this] {
            confJoin(retryConfIdEdit->text(), confPassword, setting(QStringLiteral("username")));
        });
    } else if (flowOrigin == 2) {
        afterPause(
            [this] { confJoin(shortConfIdEdit->text(), confPassword, shortNickEdit->text()); });
    } else {
        confJoin(confIdEdit->text(), confPassword, nickEdit->text());
    }
}

void LoginConfig::on_retry_clicked() {
    flowOrigin = 3;
    if (!retryReady || refuseEmptyNumber(retryConfIdEdit)) {
        return;
    }
    if (retrySiteEdit->text() != loginSiteEdit->text()) {
        loggedIn = false;
        loginByUser = false;
    }
    retryReady = false;
    QString number = withoutSpaces(retryConfIdEdit->text());
    const QString site = retrySiteEdit->text();
    loginSiteEdit->setText(site);
    configSiteEdit->setText(site);
    store(QStringLiteral("site"), site);
    store(QStringLiteral("confId"), number);
    Iconf_info(number, [this, number](int lookup) {
        auto joinWithoutPassword = [this, number](bool thenLogOut) {
            afterPause([this, number, thenLogOut] {
                confJoin(number, confPassword, nickEdit->text());
                if (thenLogOut && isLoggedIn(ui->pushButton_3)) {
                    logout(true);
                }
            });
        };
        // With a login at hand the name and password are sent again before the page is chosen. The
        // result is not looked at; the lookup from before decides between retry page, password
        // page and join.
        if (needLogin == 1 && loggedIn) {
            const QByteArray user = loginUserEdit->text().trimmed().toUtf8(),
                             password = loginPwdEdit->text().toUtf8();
            onSite(
                [user, password](IConfManager* manager) {
                    return manager->Login(user.constData(), password.constData());
                },
                [this, lookup, joinWithoutPassword](int) {
                    if (lookup == 2) {
                        // The page stays; the button must work again for the user to try once
                        // more.
                        retryReady = true;
                        showPage(4);
                    } else if (!confPassword.isEmpty()) {
                        showPage(1);
                    } else {
                        joinWithoutPassword(false);
                    }
                });
            return;
        }
        if (needLogin == 1) {
            showPage(7, kTitleSystem);
            return;
        }
        if (lookup == 2) {
            retryReady = true;
            showPage(4);
        } else if (!confPassword.isEmpty()) {
            if (isLoggedIn(ui->pushButton_3)) {
                logout(true);
            }
            showPage(1);
        } else {
            joinWithoutPassword(true);
        }
    });
}

// Login() with empty texts stands for logging out. With allButtons false just the full form's
// button and greeting go back, and the other two pages keep theirs; the flags are cleared in
// either case.
void LoginConfig::logout(bool allButtons) {
    confManager->Login("", "");
    if (allButtons) {
        for (QPushButton* b : {ui->pushButton, ui->pushButton_3, ui->btn4_enter}) {
            b->setText(kLogIn);
        }
        for (QLabel* l : {ui->label_23, ui->label_20, ui->label_24}) {
            l->hide();
        }
    } else {
        ui->pushButton->setText(kLogIn);
        ui->label_23->hide();
    }
    loggedIn = false;
    loginByUser = false;
    repaint();
}

// The button works both ways, by its text: it logs out, or opens the login page. loginByUser tells
// showLoginResult() to come back to this form afterwards instead of going on to a conference.
void LoginConfig::on_pushButton_clicked() {
    flowOrigin = 1;
    if (isLoggedIn(ui->pushButton)) {
        logout(false);
        return;
    }
    loginByUser = true;
    openLoginPage();
}

void LoginConfig::on_pushButton_3_clicked() {
    flowOrigin = 2;
    if (isLoggedIn(ui->pushButton_3)) {
        logout(true);
        return;
    }
    loginByUser = true;
    openLoginPage();
}

void LoginConfig::on_btn4_enter_clicked() {
    if (isLoggedIn(ui->btn4_enter)) {
        logout(true);
        return;
    }
    loginByUser = true;
    loginSiteEdit->setText(configSiteEdit->text());
    openLoginPage();
}

// Leaves loginByUser alone, unlike the three login buttons, so that the login a conference asked
// for can go straight on to that conference.
void LoginConfig::on_btn8_enter_clicked() { openLoginPage(); }

void LoginConfig::openLoginPage() {
    loginUserEdit->clear();
    loginPwdEdit->clear();
    showPage(6);
    ui->lbl_error->hide();
    setWindowTitle(kTitleLogin);
}

void LoginConfig::on_pushButton_2_clicked() {
    flowOrigin = 4;
    siteBeforeConfig = configSiteEdit->text();
    showPage(3, kTitleConfig);
}

void LoginConfig::on_configCancle_clicked() {
    configSiteEdit->setText(siteBeforeConfig);
    showPage(2, kTitleSystem);
}

void LoginConfig::on_returnbtn_clicked() {
    flowOrigin = 5;
    startConfReady = true;
    showPage(2, kTitleSystem);
    ui->label_pwderror->clear();
}

void LoginConfig::on_cancle_clicked() {
    if (flowOrigin == 1) {
        confirmReady = true;
        showPage(0);
    } else {
        startConfReady = true;
        showPage(2);
    }
    setWindowTitle(kTitleSystem);
}

void LoginConfig::on_btn_back_clicked() {
    armAll();
    // Indexed by flowOrigin, giving the page to return to: flow 3, the retry form, gives page 4,
    // and flow 4, the site settings, gives page 3. A value outside 0 to 5 gives page 0 without
    // touching the table.
    static const int pageOfFlow[] = {0, 0, 2, 4, 3, 1};
    showPage(flowOrigin >= 0 && flowOrigin <= 5 ? pageOfFlow[flowOrigin] : 0);
}

void LoginConfig::on_btn_cancle_clicked() {
    armAll();
    // Left set, the flag would make a later login that a conference asks for return to the form
    // instead of joining.
    loginByUser = false;
    switch (flowOrigin) {
        case 3:
            showPage(4, kTitleJoin);
            break;
        case 2:
            showPage(2, kTitleSystem);
            break;
        case 1:
            showPage(0, kTitleSystem);
            break;
        case 4:
            showPage(3, kTitleJoin);
            break;
        default:
            showPage(2, kTitleJoin);
            break;
    }
}

void LoginConfig::on_btn8_cancle_clicked() {
    armAll();
    switch (flowOrigin) {
        case 3:
            showPage(4, kTitleJoin);
            break;
        case 2:
            showPage(2, kTitleJoin);
            break;
        case 1:
            showPage(0, kTitleSystem);
            break;
        case 4:
            showPage(3, kTitleJoin);
            break;
        default:
            showPage(2, kTitleJoin);
            break;
    }
}

void LoginConfig::on_site_OK_clicked() {
    const QString site = configSiteEdit->text();
    if (site.isEmpty()) {
        ui->label_5->setText(QStringLiteral("站点不存在"));
        TextRoom::Fit(ui->label_5);
        QPalette red = ui->label_5->palette();
        red.setColor(QPalette::WindowText, Qt::red);
        ui->label_5->setPalette(red);
        ui->label_5->setEnabled(false);
        return;
    }
    flowOrigin = 4;
    // Confirming the site the login was made at keeps the login. Any other site ends it everywhere
    // at once: greetings and buttons on three pages, both flags and the library's own login.
    if (isLoggedIn(ui->btn4_enter) && currentSite == site) {
        for (QLabel* l : {ui->label_23, ui->label_20, ui->label_24}) {
            l->show();
        }
        for (QPushButton* b : {ui->pushButton, ui->pushButton_3, ui->btn4_enter}) {
            b->setText(kLogOut);
        }
    } else {
        for (QLabel* l : {ui->label_23, ui->label_20, ui->label_24}) {
            l->hide();
        }
        for (QPushButton* b : {ui->pushButton, ui->pushButton_3, ui->btn4_enter}) {
            b->setText(kLogIn);
        }
        retrySiteEdit->setText(site);
        loggedIn = false;
        loginByUser = false;
        confManager->Login("", "");
    }
    store(QStringLiteral("site"), site);
    currentSite = site;
    loginSiteEdit->setText(site);
    showPage(2, kTitleSystem);
    ui->label_5->clear();
}

void LoginConfig::showLoggedIn(const QString& user) {
    const std::pair<QLabel*, QPushButton*> greetings[] = {{ui->label_23, ui->pushButton},
                                                          {ui->label_20, ui->pushButton_3},
                                                          {ui->label_24, ui->btn4_enter}};
    for (const auto& greeting : greetings) {
        QLabel* label = greeting.first;
        QPushButton* button = greeting.second;
        label->setText(QStringLiteral("您好") + user);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Sized before it is moved, because the place depends on the width: the label ends 10
        // pixels left of its button. A button at x 400 and a label 90 wide give x 300.
        label->adjustSize();
        label->move(button->x() - label->width() - 10, button->y());
        label->show();
        button->setText(kLogOut);
    }
}

void LoginConfig::on_btn_enter_clicked() {
    armAll();
    QString site = loginSiteEdit->text();
    store(QStringLiteral("site"), site);
    // Kept as typed, while the scheme is added just for the library: on_site_OK_clicked() compares
    // this with the text of a field.
    currentSite = site;
    site = SiteAddress::WithScheme(site);
    qDebug() << "SetSite:" << site;
    const QString user = loginUserEdit->text().trimmed();
    const QByteArray siteBytes = site.toUtf8(), userBytes = user.toUtf8(),
                     password = loginPwdEdit->text().toUtf8();
    onSite(
        [siteBytes, userBytes, password](IConfManager* manager) {
            if (manager->SetSite(siteBytes.constData(), false) != 0) return kLoginSiteRefused;
            return manager->Login(userBytes.constData(), password.constData()) != 0 ? kLoginRefused
                                                                                    : 0;
        },
        [this, user](int result) { showLoginResult(result, user); });
}

// A failure stays on the login page with a message. After a success, unless the user chose the
// login, a conference with a password goes to page 1 and one without, but needing a login, is
// joined; anything else returns to the form of the flow. Flow 2 with needLogin 1, loginByUser
// false and an empty confPassword joins with the short form's number and name.
void LoginConfig::showLoginResult(int result, const QString& user) {
    if (result == kLoginSiteRefused) {
        showPage(6);
        ui->lbl_error->setText(QStringLiteral("服务器地址不正确，请检查！"));
        ui->lbl_error->adjustSize();
        ui->lbl_error->move((width() - ui->lbl_error->width()) / 2, 190);
        ui->lbl_error->show();
        return;
    }
    if (result == kLoginRefused) {
        showPage(6);
        ui->lbl_error->setText(QStringLiteral("用户名密码不匹配，登录失败，请检查！"));
        TextRoom::Fit(ui->lbl_error);
        ui->lbl_error->show();
        qDebug() << "222222222";
        loggedIn = false;
        return;
    }
    ui->lbl_error->hide();
    qDebug() << "11111111";
    loggedIn = true;
    // Keeps the other site fields in step with the login: on_retry_clicked() drops a login whose
    // site differs from the retry field, and on_site_OK_clicked() ends one whose site differs from
    // the configuration field.
    configSiteEdit->setText(loginSiteEdit->text());
    retrySiteEdit->setText(loginSiteEdit->text());
    showLoggedIn(user);

    // A login the conference asked for goes on with the flow; one the user chose returns to it.
    if (!confPassword.isEmpty() && !loginByUser) {
        if (flowOrigin == 3 || flowOrigin == 2) {
            showPage(1, kTitleJoin);
        } else if (flowOrigin == 1) {
            showPage(1, kTitleSystem);
        } else {
            showPage(6);
        }
        return;
    }
    if (confPassword.isEmpty() && needLogin == 1 && !loginByUser) {
        QString number;
        QString nick;
        if (flowOrigin == 1) {
            number = confIdEdit->text();
            nick = nickEdit->text();
        } else if (flowOrigin == 2) {
            number = shortConfIdEdit->text();
            nick = shortNickEdit->text();
            store(QStringLiteral("username"), nick);
        } else if (flowOrigin == 3) {
            number = retryConfIdEdit->text();
            nick = setting(QStringLiteral("username"));
        }
        afterPause([this, number, nick] { confJoin(number, confPassword, nick); });
        return;
    }
    switch (flowOrigin) {
        case 1:
            showPage(0, kTitleSystem);
            break;
        case 2:
            showPage(2, kTitleJoin);
            break;
        case 3:
            showPage(4, kTitleJoin);
            break;
        case 4:
            showPage(3, kTitleJoin);
            break;
        case 5:
            showPage(1, kTitleJoin);
            break;
        default:
            showPage(0, kTitleJoin);
            break;
    }
}

void LoginConfig::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        return;  // consumed: Escape does not close the dialog
    }
    // The slots are called directly, so on pages 0, 1, 2 and 4 their ready flags stop a repeated
    // Return as they stop a repeated click. Page 5 has no case: Return does nothing while loading.
    switch (currentPage) {
        case 0:
            on_Confirm_clicked();
            break;
        case 1:
            on_ConfirmCon_clicked();
            break;
        case 2:
            on_startConf_clicked();
            break;
        case 3:
            on_site_OK_clicked();
            break;
        case 4:
            on_retry_clicked();
            break;
        case 6:
            on_btn_enter_clicked();
            break;
        case 7:
            on_btn8_enter_clicked();
            break;
        default:
            break;
    }
}

void LoginConfig::slot_currentPage(int index) {
    currentPage = index;
    // Indexed by page. Pages 5 and 7 have no field to type in, hence the null entries; a page
    // added to the stack needs an entry here and a higher bound below.
    CLineEdit* const firstField[] = {siteEdit,      confPwdEdit, shortConfIdEdit, configSiteEdit,
                                     retrySiteEdit, nullptr,     loginSiteEdit,   nullptr};
    if (index >= 0 && index < 8 && firstField[index]) {
        firstField[index]->setFocus(Qt::OtherFocusReason);
    }
}

bool LoginConfig::eventFilter(QObject* watched, QEvent* event) {
    // Null for the other watched buttons, for which nothing happens here. The event goes on to the
    // base class in either case, so showing or hiding the help does not swallow it.
    QLabel* help = watched == ui->siteInfoconfig ? ui->testlabel
                   : watched == ui->siteInfofa   ? ui->label_8
                                                 : nullptr;
    if (help && event->type() == QEvent::Enter) {
        help->show();
    } else if (help && event->type() == QEvent::Leave) {
        help->hide();
    }
    return QDialog::eventFilter(watched, event);
}

void LoginConfig::onJoinOK() {
    mainForm->setWindowState(Qt::WindowNoState);
    g_pAppConfig->WriteConfig();
    mainForm->show();
    mainForm->onJoinOK();
    mainForm->SetConfInfo(confSubject, attendeeAmount);
    // Hidden, not closed: closeEvent() would leave the conference just joined. onLeaveConfSlot()
    // shows the dialog again.
    hide();
}

// Keeps the loading page up for 2000 ms without its Cancel button; timerDoneone() then opens the
// retry page, which is filled in here meanwhile. Flow 3 needs no number copied, as the user typed
// it on that page.
void LoginConfig::onJoinError() {
    qDebug() << "join  error!";
    armAll();
    showPage(5);
    loadingCancel->hide();
    joinErrorTimer = new QTimer(this);
    joinErrorTimer->setSingleShot(true);
    connect(joinErrorTimer, &QTimer::timeout, this, &LoginConfig::timerDoneone);
    connect(joinErrorTimer, &QTimer::timeout, joinErrorTimer, &QObject::deleteLater);
    joinErrorTimer->start(2000);
    if (flowOrigin == 1) {
        retryConfIdEdit->setText(confIdEdit->text());
        retrySiteEdit->setText(siteEdit->text());
    } else if (flowOrigin == 2) {
        retryConfIdEdit->setText(shortConfIdEdit->text());
    }
    if (flowOrigin == 4) {
        retrySiteEdit->setText(configSiteEdit->text());
    } else if (g_pAppConfig->configMap.contains(QStringLiteral("site"))) {
        retrySiteEdit->setText(setting(QStringLiteral("site")));
    }
}

void LoginConfig::timerDoneone() {
    joinErrorTimer = nullptr;  // deletes itself once this returns
    showPage(4);
}

// A removal or an ended conference shows its notice, calls LeaveConf() and returns. Any other code
// runs the full return to the dialog: page 2 is prepared, the main form hidden, the old manager
// given up and a fresh one fetched.
void LoginConfig::onLeaveConfSlot(int errorCode) {
    qDebug() << "LoginConfig::onLeaveConfSlot:" << errorCode;
    if (errorCode == kRemovedByHost) {
        // exec() runs an event loop of its own, so a second removal report can arrive while the
        // notice is open; it is dropped here, and one notice is shown.
        if (leaveNotice) {
            return;
        }
        leaveNotice = new OutConf(nullptr);
        leaveNotice->exec();
        if (confManager) {
            confManager->LeaveConf();
        }
        return;
    }
    if (errorCode == kConferenceEnded) {
        OverConf notice(nullptr);
        notice.exec();
        if (confManager) {
            confManager->LeaveConf();
        }
        return;
    }
    armAll();
    showPage(2);
    if (flowOrigin == 3) {
        shortConfIdEdit->setText(retryConfIdEdit->text());
        configSiteEdit->setText(retrySiteEdit->text());
        currentSite = retrySiteEdit->text();
    } else if (flowOrigin == 1) {
        shortConfIdEdit->setText(confIdEdit->text());
        configSiteEdit->setText(siteEdit->text());
    }
    mainForm->hide();
    mainForm->setWindowState(Qt::WindowNoState);
    m_siteRequests.finish();  // none may still be inside the library it releases
    mainForm->onLeaveOK();
    // Cleared after onLeaveOK(), which releases the library, so that the old pointer is not used
    // again. init_() below fetches a new manager and sets the sink on it; without that the next
    // join would get no report.
    confManager = nullptr;
    if (leaveNotice) {
        // Later, not now: this report may arrive while the notice's own modal loop still runs.
        leaveNotice->deleteLater();
        leaveNotice = nullptr;
    }
    needLogin = -1;
    init_();
    show();
}
