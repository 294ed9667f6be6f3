// The client as the program starts it, over the real library on 127.0.0.1: the loopback
// conference site and the test conference server. The site is typed without a scheme, the
// conference asks for a login and a password, and the server then ends the conference or
// removes the user; the dialog comes back with a fresh library and joins again.
#include <openssl/crypto.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>
#include <memory>

#include "Common/BrenSessionCommon/CBrenSvrLeaveNotifyPdu.h"
#include "client/chat/CChatView.h"
#include "client/chat/CTextEdit.h"
#include "client/chat/ChatDlg.h"
#include "client/login/CLineEdit.h"
#include "client/login/LoginConfig.h"
#include "client/mainwindow/MainForm.h"
#include "client/roster/Frm_UserInfo.h"
#include "client/support/LeaveDialogAnswer.h"
#include "client/support/LoopbackSiteReplies.h"
#include "client/support/QtMessageLog.h"
#include "client/support/Screenshot.h"
#include "client/support/SecondParticipant.h"
#include "client/support/TempSettingsFolder.h"
#include "support/TestConfServer.h"
#include "support/TestConfServerPdu.h"
#include "support/TestConfSite.h"
#include "support/TestHome.h"

namespace {

// Upper bound in milliseconds for one wait. The waits return as soon as their condition holds, so
// a long bound costs time only when something fails.
const int kPatienceMs = 30000;

using loopbacksite::ConfInfo;
using loopbacksite::SiteFor;

}  // namespace

// Each test builds its own servers, settings folder and dialog as locals and releases the library
// before it returns, so the next test starts without a running client.
class LoginJoinE2E : public QObject {
    Q_OBJECT

private:
    // Looks a widget up by its object name and its type. A miss aborts the whole program through
    // qFatal, so callers use the result without a null check; renaming a widget in the dialog has
    // to be matched here.
    template <typename T>
    static T* Child(LoginConfig& dialog, const char* name) {
        T* child = dialog.findChild<T*>(QString::fromLatin1(name));
        if (!child) qFatal("no %s", name);
        return child;
    }
    // The tests tell the dialog's state by this index: 0 the site form, 1 the conference password,
    // 2 the short form with a stored site, 4 the failure page, 6 the login form, 7 the request to
    // log in.
    static int Page(LoginConfig& dialog) {
        return Child<QStackedWidget>(dialog, "stackedWidget")->currentIndex();
    }
    // Replaces the whole text in one call instead of sending keys, so what the field does on
    // single key presses is not exercised.
    static void Type(LoginConfig& dialog, const char* field, const QString& text) {
        Child<CLineEdit>(dialog, field)->setText(text);
    }
    // Clicks, then waits out the site requests and the pause that follow.
    static void Click(LoginConfig& dialog, const char* button) {
        // The click is delivered before mouseClick returns, so busy() already tells of the
        // requests it started. A timeout in the wait below fails the test but returns only from
        // Click; the caller goes on to its next check.
        QTest::mouseClick(Child<QPushButton>(dialog, button), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.busy(), kPatienceMs);
    }
    // The first enrolled participant of the first conference, or a default ID when there is no
    // conference or nobody in it. Callers tell the two apart by GetBuffer(), which they take as 0
    // for nobody.
    static CBrenSID Participant(TestConfServer& server) {
        std::vector<CRtString> conferences = server.Conferences();
        if (conferences.empty()) return CBrenSID();
        std::vector<CBrenSID> people = server.Enrolled(conferences[0]);
        return people.empty() ? CBrenSID() : people[0];
    }

private slots:
    void ARefusedOrMalformedSiteShowsTheFailurePage_data() {
        QTest::addColumn<bool>("listening");
        QTest::newRow("nothing listens") << false;
        QTest::newRow("the reply is not XML") << true;
    }
    // Both rows must end on the failure page with the typed address kept for a retry, and without
    // the main window showing.
    void ARefusedOrMalformedSiteShowsTheFailurePage() {
        QFETCH(bool, listening);
        unsigned short port = 0;
        std::unique_ptr<TestConfSite> site(new TestConfSite);
        QVERIFY(site->Started());
        // Read while the site is up, because the "nothing listens" row destroys it below and still
        // needs a port number that was free a moment ago.
        port = site->Port();
        if (listening) {
            for (const char* route : {"getSiteInfo", "siteInfo"}) {
                // Both routes get the malformed body, so the client meets it whichever of the two
                // it asks first.
                site->SetNext(route, TestConfSite::Body("<<not xml"));
            }
        } else {
            site.reset();  // the port is closed again
        }
        // Declared before the dialog, so it is destroyed after it and the temporary settings
        // outlast their user.
        TempSettingsFolder settings;
        settings.Open();
        LoginConfig dialog(nullptr);
        dialog.setJoinPause(0);
        dialog.show();
        Type(dialog, "siteEdit", QStringLiteral("127.0.0.1:%1").arg(port));
        Type(dialog, "confIdEdit", "123456");
        Click(dialog, "Confirm");
        // Page 4 is the failure page; its own site field must hold the address typed on page 0,
        // port included.
        QCOMPARE(Page(dialog), 4);
        QCOMPARE(Child<CLineEdit>(dialog, "retrySiteEdit")->text(),
                 QStringLiteral("127.0.0.1:%1").arg(port));
        QVERIFY(!dialog.mainWindow()->isVisible());
        MainForm* window = dialog.mainWindow();
        // The tests end in this order: site requests are finished while the library still exists,
        // the library is released, then the main window is deleted by hand. The dialog, a local,
        // goes last.
        dialog.finishSiteRequests();
        releaseSDK();
        delete window;
    }

    void JoinsWithLoginAndPasswordThenComesBackWhenTheServerEndsIt_data() {
        // The reason is the code the server puts in its leave notice; the notice is the class name
        // of the message window the client must show for it.
        QTest::addColumn<int>("reason");
        QTest::addColumn<QString>("notice");
        QTest::newRow("conference ended") << 40300 << "OverConf";
        QTest::newRow("removed by the host") << 40500 << "OutConf";
    }
    void JoinsWithLoginAndPasswordThenComesBackWhenTheServerEndsIt() {
        QFETCH(int, reason);
        QFETCH(QString, notice);
        TestConfServer server;
        QVERIFY(server.IsListening());
        TestConfSite site(SiteFor(server));
        QVERIFY(site.Started());
        // This conference wants both a password and a login, which is why Confirm leads to page 7
        // and then page 1 instead of straight into the conference.
        site.SetNext("getConfInfo", ConfInfo("pw", true));
        TempSettingsFolder settings;
        settings.Open();

        LoginConfig dialog(nullptr);
        dialog.setJoinPause(0);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(Page(dialog), 0);
        Type(dialog, "siteEdit", QStringLiteral("127.0.0.1:%1").arg(site.Port()));
        Type(dialog, "confIdEdit", "123 456");
        Type(dialog, "nickEdit", "Nick Name");
        Click(dialog, "Confirm");
        QCOMPARE(Page(dialog), 7);  // the conference asks for a login
        Click(dialog, "btn8_enter");
        QCOMPARE(Page(dialog), 6);
        Type(dialog, "loginUserEdit", "ann");
        // The space and the ampersand would break a request that did not escape them.
        Type(dialog, "loginPwdEdit", "pa ss&word");
        Click(dialog, "btn_enter");
        QVERIFY(dialog.loggedIn);
        QCOMPARE(Page(dialog), 1);  // then for the conference password
        Type(dialog, "confPwdEdit", "pw");
        Click(dialog, "ConfirmCon");
        QTRY_VERIFY_WITH_TIMEOUT(dialog.mainWindow()->isVisible(), kPatienceMs);
        QVERIFY(!dialog.isVisible());
        // The join is the last request the site received. It must carry the nickname from the
        // first page, not the login name "ann".
        QCOMPARE(TestConfSite::Param(site.Object(site.Requests().size() - 1), "userName"),
                 std::string("Nick Name"));
        // The number was typed as "123 456"; the title drops that space and groups by four digits,
        // giving "1234 56".
        QCOMPARE(dialog.mainWindow()->windowTitle(),
                 QStringLiteral("网络视频会议 (会议号: 1234 56)"));
        SaveScreenshot(dialog.mainWindow(), QStringLiteral("e2e_joined_%1").arg(reason));

        CBrenSID node;
        // The assignment sits inside the condition so that each try asks the server again; the ID
        // found last is kept to address the leave notice.
        QTRY_VERIFY_WITH_TIMEOUT((node = Participant(server)).GetBuffer() != 0, kPatienceMs);
        QTimer answer;  // confirms the notice once it is up
        QStringList seen;
        connect(&answer, &QTimer::timeout, [&] {
            // The timer also fires before the notice is up, and then there is nothing to click.
            // Each click adds a name to the list, so a notice shown twice, or one that stays after
            // its button, fails the comparison below.
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible()) return;
            seen << QString::fromLatin1(modal->metaObject()->className());
            SaveScreenshot(modal, QStringLiteral("e2e_notice_%1").arg(reason));
            QTest::mouseClick(modal->findChild<QPushButton*>("okbtn"), Qt::LeftButton);
        });
        answer.start(20);
        QVERIFY(server.SendTo(node, TestConfServerPdu::Encode(CBrenSvrLeaveNotifyPdu(
                                        server.ServerID(), node, node, reason))));
        QTRY_VERIFY_WITH_TIMEOUT(dialog.isVisible(), kPatienceMs);
        answer.stop();
        QCOMPARE(seen, QStringList{notice});
        // The dialog started on page 0, but after a successful join it returns on page 2, which
        // needs only the conference number.
        QCOMPARE(Page(dialog), 2);
        QVERIFY(!dialog.mainWindow()->isVisible());

        // A second join on the fresh library, from the short page with the stored site.
        site.SetNext("getConfInfo", ConfInfo("", false));
        // With an empty password and no login required, one click leads from here to the main
        // window.
        Type(dialog, "shortConfIdEdit", "123456");
        Click(dialog, "startConf");
        QTRY_VERIFY_WITH_TIMEOUT(dialog.mainWindow()->isVisible(), kPatienceMs);
        QTRY_VERIFY_WITH_TIMEOUT(Participant(server).GetBuffer() != 0, kPatienceMs);

        // The toolbar's leave, confirmed, leaves the conference and the dialog comes back.
        {
            // Has to exist before the click: the toolbar call returns only after the question is
            // answered, as the count is checked right after it without a wait.
            LeaveDialogAnswer confirm(true, kPatienceMs);
            dialog.mainWindow()->onToorBarButtonClicked(QStringLiteral("退出"));
            QCOMPARE(confirm.answered(), 1);
        }
        QTRY_VERIFY_WITH_TIMEOUT(dialog.isVisible(), kPatienceMs);
        QVERIFY(!dialog.mainWindow()->isVisible());
        QCOMPARE(dialog.mainWindow()->windowTitle(), QStringLiteral("网络视频会议"));
        // The server learns of the leave a little after the dialog is back, so this waits until
        // nobody is enrolled.
        QTRY_VERIFY_WITH_TIMEOUT(Participant(server).GetBuffer() == 0, kPatienceMs);

        MainForm* window = dialog.mainWindow();
        window->hide();
        dialog.finishSiteRequests();
        releaseSDK();
        delete window;
    }

    // A second participant in a process of its own joins the same conference: it appears in the
    // participant list, and messages to everybody and to one go both ways.
    void ASecondParticipantIsListedAndChatsBothWays() {
        TestConfServer server;
        QVERIFY(server.IsListening());
        TestConfSite site(SiteFor(server));
        QVERIFY(site.Started());
        site.SetNext("getConfInfo", ConfInfo("", false));
        TempSettingsFolder settings;
        settings.Open();

        LoginConfig dialog(nullptr);
        dialog.setJoinPause(0);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        Type(dialog, "siteEdit", QStringLiteral("127.0.0.1:%1").arg(site.Port()));
        Type(dialog, "confIdEdit", "123456");
        Type(dialog, "nickEdit", "Nick");
        Click(dialog, "Confirm");
        QTRY_VERIFY_WITH_TIMEOUT(dialog.mainWindow()->isVisible(), kPatienceMs);
        MainForm* window = dialog.mainWindow();
        QCOMPARE(window->windowTitle(), QStringLiteral("网络视频会议 (会议号: 1234 56)"));

        QProcess other;
        QString heard;
        // Output arrives in pieces of any size, so it is collected and searched as a whole. Old
        // text stays in it, so each awaited phrase must differ from the earlier ones.
        connect(&other, &QProcess::readyReadStandardOutput,
                [&] { heard += QString::fromUtf8(other.readAllStandardOutput()); });
        // The helper's own exit is the library's teardown in a second process, not this
        // client's; its leak report would only hide what this test checks.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Appended after any existing options, since the last setting of an option wins.
        environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
        other.setProcessEnvironment(environment);
        // The helper is this same program: with its own name these four arguments make the five
        // that main looks for.
        other.start(
            QCoreApplication::applicationFilePath(),
            {"--participant", QString::fromStdString(server.ControllerAddress()), "123456", "802"});
        QVERIFY(other.waitForStarted(kPatienceMs));
        QTRY_VERIFY_WITH_TIMEOUT(heard.contains("joined"), kPatienceMs);
        QTRY_COMPARE_WITH_TIMEOUT(window->participantList()->ListWidget()->count(), 2, kPatienceMs);
        SaveScreenshot(window->participantList(), "e2e_participants");

        ChatDlg* chat = window->chatWindow();
        QTRY_COMPARE_WITH_TIMEOUT(chat->users().size(), 2, kPatienceMs);
        QElapsedTimer sinceSent;
        // The waits below call this on every try, many times a second; the elapsed check limits it
        // to one message a second. Index 0 addresses everybody, index 1 the other participant.
        auto send = [&](int index, const QString& text) {
            if (sinceSent.isValid() && sinceSent.elapsed() < 1000) return;
            sinceSent.start();
            chat->form().userComList->setCurrentIndex(index);
            chat->textEdit()->setPlainText(text);
            chat->on_sendMsgBtn_clicked();
        };
        // Sent again until it arrives: the chat channel may be announced after the join.
        QTRY_VERIFY_WITH_TIMEOUT(heard.contains("got 1 hello all") || (send(0, "hello all"), false),
                                 kPatienceMs);
        // An invalid timer lets the first private message go at once instead of after the rest of
        // that second.
        sinceSent.invalidate();
        // The comma expression sends and then yields false, so only the helper's report of the
        // message ends the wait.
        QTRY_VERIFY_WITH_TIMEOUT(heard.contains("got 0 just you") || (send(1, "just you"), false),
                                 kPatienceMs);
        QTRY_VERIFY_WITH_TIMEOUT(chat->chatViews()[0]->toString().contains("大家好"), kPatienceMs);
        QTRY_VERIFY_WITH_TIMEOUT(chat->chatViews()[1]->toString().contains("只给你"), kPatienceMs);
        // Checked only after the private reply has reached its own view; earlier, its absence here
        // would prove nothing.
        QVERIFY(!chat->chatViews()[0]->toString().contains("只给你"));
        window->onToorBarButtonClicked("聊天");
        SaveScreenshot(chat, "e2e_chat");

        // The end of its input is what tells the helper to leave the conference and exit.
        other.closeWriteChannel();
        QVERIFY(other.waitForFinished(kPatienceMs));
        QVERIFY2(other.exitCode() == 0, other.readAllStandardError().right(4000).constData());
        QTRY_COMPARE_WITH_TIMEOUT(window->participantList()->ListWidget()->count(), 1, kPatienceMs);
        {
            LeaveDialogAnswer confirm(true, kPatienceMs);
            window->onToorBarButtonClicked(QStringLiteral("退出"));
            QCOMPARE(confirm.answered(), 1);
        }
        QTRY_VERIFY_WITH_TIMEOUT(dialog.isVisible(), kPatienceMs);
        window->hide();
        dialog.finishSiteRequests();
        releaseSDK();
        delete window;
    }
};

// Runs either the tests or, when started by the chat test, the second participant. That role is
// chosen before QApplication is made, so the helper process gets none here.
int main(int argc, char** argv) {
    TestHome home;
    // The cipher library loads its settings once, keeping error state on the loading thread.
    OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr);
    if (argc == 5 && std::string(argv[1]) == "--participant")
        return secondparticipant::Run(argv[2], argv[3], unsigned(std::stoul(argv[4])));
    QApplication app(argc, argv);
    LoginJoinE2E test;
    return QTest::qExec(&test, argc, argv);
}

#include "LoginJoin_xvfb_e2e.moc"
