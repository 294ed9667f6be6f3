/*
 * Clicks through the login and join dialog against a scripted fake conference SDK and checks what
 * each click leads to. A test sets the results the fake will return in FakeSdk::Script(), fills
 * fields by object name through LoginDialogFixture and empties the call log, so that only the
 * click under test is counted. It then compares FlowCalls() with the expected calls, in order, and
 * looks at the page index, window title, labels and the dialog's flags. Page numbers are indexes
 * into the dialog's stackedWidget. Functions ending in _data supply the rows for the test of the
 * same name.
 */
#include <QtTest>

#include "client/support/LoginDialogFixture.h"
#include "client/support/QtMessageLog.h"

Q_DECLARE_METATYPE(std::vector<std::string>)

namespace {

// Turns an expected list into the type that FlowCalls() results are compared as, so one == checks
// the number, order and text of the calls.
std::vector<std::string> calls(const QStringList& list) {
    std::vector<std::string> out;
    for (const QString& call : list) {
        out.push_back(call.toStdString());
    }
    return out;
}

// Used for failure messages: two calls come out as "Login(,) | Login(bob,pw)".
QString joined(const std::vector<std::string>& list) {
    QStringList out;
    for (const std::string& call : list) {
        out << QString::fromStdString(call);
    }
    return out.join(QStringLiteral(" | "));
}

}  // namespace

// The join buttons of the three join pages, each through the lookup to the page it leads to.
class LoginFlowTest : public QObject {
    Q_OBJECT

private slots:
    void JoinButtonsLeadToThePageTheLookupAsksFor_data() {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QStringList>("typing");  // "field=text"
        QTest::addColumn<bool>("loggedIn");
        // Goes into the dialog's own needLogin before the click, while lookupNeedLogin is what the
        // fake lookup reports. Keeping them apart lets a row carry a value left from earlier, such
        // as -1, into a new attempt.
        QTest::addColumn<int>("needLoginBefore");
        QTest::addColumn<int>("siteResult");
        QTest::addColumn<int>("lookupResult");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("lookupNeedLogin");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("readyAfter");

        const QStringList full{"siteEdit=meet.example", "confIdEdit=1234 5678", "nickEdit=张三"};
        const QStringList lookup{"SetSite(http://meet.example,false)", "GetConfInfoEx(12345678)"};
        const QString system = QStringLiteral("网络会议系统");
        const QString join = QStringLiteral("加入会议");
        QTest::newRow("full: open conference joins")
            << "Confirm" << QByteArray() << full << false << 0 << 0 << 0 << "" << 0 << 5 << system
            << (lookup + QStringList{"JoinConf(12345678,,张三)"}) << false;
        // A password in the lookup's answer stops the flow at page 1, so the expected calls end
        // with the lookup and hold no JoinConf.
        QTest::newRow("full: password page") << "Confirm" << QByteArray() << full << false << 0 << 0
                                             << 0 << "pw" << 0 << 1 << join << lookup << false;
        // Once SetSite fails the lookup is not made, so a single call is expected.
        QTest::newRow("full: refused site shows the failure page")
            << "Confirm" << QByteArray() << full << false << 0 << -6 << 0 << "" << 0 << 4 << system
            << QStringList{"SetSite(http://meet.example,false)"} << false;
        // Unlike a refused site, a failed lookup (-1) does not stop the flow: the same calls and
        // page are expected as for an open conference.
        QTest::newRow("full: a conference not found is still joined")
            << "Confirm" << QByteArray() << full << false << 0 << 0 << -1 << "" << 0 << 5 << system
            << (lookup + QStringList{"JoinConf(12345678,,张三)"}) << false;
        QTest::newRow("full: login required and none")
            << "Confirm" << QByteArray() << full << false << 0 << 0 << 0 << "" << 1 << 7 << join
            << lookup << false;
        // The login counts because loginSiteEdit names the same site as siteEdit. The join follows
        // the lookup directly, with no further Login call.
        QTest::newRow("full: login required and logged in")
            << "Confirm" << QByteArray() << (full + QStringList{"loginSiteEdit=meet.example"})
            << true << 0 << 0 << 0 << "" << 1 << 5 << system
            << (lookup + QStringList{"JoinConf(12345678,,张三)"}) << false;
        // Only loginSiteEdit differs from the row above, and that is enough to land on page 7 as
        // if nobody were logged in.
        QTest::newRow("full: a login on another site ends")
            << "Confirm" << QByteArray() << (full + QStringList{"loginSiteEdit=other.example"})
            << true << 0 << 0 << 0 << "" << 1 << 7 << join << lookup << false;
        QTest::newRow("full: https stays")
            << "Confirm" << QByteArray()
            << QStringList{"siteEdit=HTTPS://meet.example", "confIdEdit=7", "nickEdit=a"} << false
            << 0 << 0 << 0 << "" << 0 << 5 << system
            << QStringList{"SetSite(HTTPS://meet.example,false)", "GetConfInfoEx(7)",
                           "JoinConf(7,,a)"}
            << false;
        // With needLogin at -1 beforehand, the same refusal (-6) that otherwise gives page 4 gives
        // page 7.
        QTest::newRow("full: after a leave a refused site asks for a login")
            << "Confirm" << QByteArray() << full << false << -1 << -6 << 0 << "" << 0 << 7 << join
            << QStringList{"SetSite(http://meet.example,false)"} << false;

        const QByteArray known("site:meet.example\n");
        // No site is typed in the short rows: it comes from the settings in known. The spaces
        // around 42 must be gone by the time of the lookup.
        const QStringList shortJoin{"shortConfIdEdit= 42 ", "shortNickEdit=ann"};
        const QStringList shortLookup{"SetSite(http://meet.example,false)", "GetConfInfoEx(42)"};
        QTest::newRow("short: open conference joins")
            << "startConf" << known << shortJoin << false << 0 << 0 << 0 << "" << 0 << 5 << join
            << (shortLookup + QStringList{"JoinConf(42,,ann)"}) << false;
        QTest::newRow("short: refused site")
            << "startConf" << known << shortJoin << false << 0 << -6 << 0 << "" << 0 << 4 << join
            << QStringList{"SetSite(http://meet.example,false)"} << false;
        QTest::newRow("short: login required and none")
            << "startConf" << known << shortJoin << false << 0 << 0 << 0 << "" << 1 << 7 << join
            << shortLookup << false;
        // Here an existing login is not simply reused as on the full page. The dialog logs out
        // with an empty Login(,), logs in again from the login fields with " bob " trimmed, and
        // only then joins.
        QTest::newRow("short: login required and logged in logs in again")
            << "startConf" << known
            << (shortJoin + QStringList{"loginUserEdit= bob ", "loginPwdEdit=pw"}) << true << 0 << 0
            << 0 << "" << 1 << 5 << join
            << (shortLookup + QStringList{"Login(,)", "Login(bob,pw)", "JoinConf(42,,ann)"})
            << false;
        // The earlier -1 makes no difference here, in contrast to the same case on the full join
        // page.
        QTest::newRow("short: after a leave a refused site is the failure page")
            << "startConf" << known << shortJoin << false << -1 << -6 << 0 << "" << 0 << 4 << join
            << QStringList{"SetSite(http://meet.example,false)"} << false;

        // The settings name meet.example, yet second.example is expected in the calls: the retry
        // page's own field decides. The nickname is still read from the full join page's nickEdit.
        const QStringList retry{"retrySiteEdit=second.example", "retryConfIdEdit=9 9",
                                "nickEdit=cy"};
        const QStringList retryLookup{"SetSite(http://second.example,false)", "GetConfInfoEx(99)"};
        QTest::newRow("retry: open conference joins")
            << "retry" << known << retry << false << 0 << 0 << 0 << "" << 0 << 5 << join
            << (retryLookup + QStringList{"JoinConf(99,,cy)"}) << false;
        // The refusal leaves the user on page 4, the page that holds this button. It has to be
        // armed again, or no second attempt could be made from there.
        QTest::newRow("retry: refused site re-arms")
            << "retry" << known << retry << false << 0 << -6 << 0 << "" << 0 << 4 << join
            << QStringList{"SetSite(http://second.example,false)"} << true;
        // With needLogin already 1 and a login for this very site, Login is still sent after the
        // refused SetSite, but there is no lookup and no join.
        QTest::newRow("retry: refused site while logged in re-arms")
            << "retry" << known
            << (retry +
                QStringList{"loginSiteEdit=second.example", "loginUserEdit=bob", "loginPwdEdit=pw"})
            << true << 1 << -6 << 0 << "" << 0 << 4 << join
            << QStringList{"SetSite(http://second.example,false)", "Login(bob,pw)"} << true;
        QTest::newRow("retry: a login on another site ends")
            << "retry" << known
            << (retry +
                QStringList{"loginSiteEdit=meet.example", "loginUserEdit=bob", "loginPwdEdit=pw"})
            << true << 0 << 0 << 0 << "" << 1 << 7 << system << retryLookup << false;
        QTest::newRow("retry: login required and none")
            << "retry" << known << retry << false << 0 << 0 << 0 << "" << 1 << 7 << system
            << retryLookup << false;
        QTest::newRow("retry: password page") << "retry" << known << retry << false << 0 << 0 << 0
                                              << "pw" << 0 << 1 << join << retryLookup << false;
    }
    void JoinButtonsLeadToThePageTheLookupAsksFor() {
        QFETCH(QString, handler);
        QFETCH(QByteArray, settings);
        QFETCH(QStringList, typing);
        QFETCH(bool, loggedIn);
        QFETCH(int, needLoginBefore);
        QFETCH(int, siteResult);
        QFETCH(int, lookupResult);
        QFETCH(QString, password);
        QFETCH(int, lookupNeedLogin);
        QFETCH(int, page);
        QFETCH(QString, title);
        QFETCH(QStringList, calls);
        QFETCH(bool, readyAfter);

        LoginDialogFixture fixture(settings);
        LoginConfig* dialog = fixture.Dialog();
        FakeConfScript& script = FakeSdk::Script();
        script.setSiteResult = siteResult;
        script.confInfoResult = lookupResult;
        script.password = password.toStdString();
        script.needLogin = lookupNeedLogin;
        // Leaves the join unanswered, so that the page checked below is the one reached by the
        // click and not by a later reply.
        script.answerJoin = false;
        for (const QString& entry : typing) {
            // Splits at the first '=' only and keeps spaces: "shortConfIdEdit= 42 " types " 42 "
            // into shortConfIdEdit, which the trimming rows depend on.
            const int eq = entry.indexOf('=');
            fixture.Type(entry.left(eq).toLatin1().constData(), entry.mid(eq + 1));
        }
        // Set directly instead of by a real login, which would need further clicks and scripted
        // answers. It comes after the typing and before the click, so the click sees exactly these
        // values.
        dialog->loggedIn = loggedIn;
        dialog->needLogin = needLoginBefore;
        FakeSdk::ClearCalls();
        if (handler == "retry") {
            dialog->findChild<QStackedWidget*>("stackedWidget")->setCurrentIndex(4);
        }
        fixture.Click(handler.toLatin1().constData());

        const std::vector<std::string> made = LoginDialogFixture::FlowCalls();
        // The :: is needed because QFETCH has declared a local variable named calls, which hides
        // the helper function.
        QVERIFY2(made == ::calls(calls), qPrintable(joined(made)));
        QCOMPARE(fixture.Page(), page);
        QCOMPARE(dialog->windowTitle(), title);
        // Each join button has a ready flag of its own. A click uses it up, and the rows that
        // expect true are those where the dialog must accept another click.
        const bool ready = handler == "Confirm"     ? dialog->confirmReady
                           : handler == "startConf" ? dialog->startConfReady
                                                    : dialog->retryReady;
        QCOMPARE(ready, readyAfter);
    }

    // No conference without a number: the page stays, its number field asks for one in red,
    // nothing goes to the site, and the button still works once a number is typed.
    void AnEmptyNumberIsRefusedOnItsPage_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("field");
        // The page is both where the row starts and where it must still be after the refused
        // click.
        QTest::newRow("full join") << 0 << "Confirm"
                                   << "confIdEdit";
        QTest::newRow("short join") << 2 << "startConf"
                                    << "shortConfIdEdit";
        QTest::newRow("retry") << 4 << "retry"
                               << "retryConfIdEdit";
    }
    void AnEmptyNumberIsRefusedOnItsPage() {
        QFETCH(int, page);
        QFETCH(QString, button);
        QFETCH(QString, field);
        LoginDialogFixture fixture(QByteArray("site:meet.example\n"));
        FakeSdk::Script().answerJoin = false;
        fixture.Dialog()->findChild<QStackedWidget*>("stackedWidget")->setCurrentIndex(page);
        // Needed by the full join row, which reads its site from this field and not from the
        // settings.
        fixture.Type("siteEdit", "meet.example");
        // Three spaces rather than nothing: a number made only of spaces must count as missing as
        // well.
        fixture.Type(field.toLatin1().constData(), "   ");
        FakeSdk::ClearCalls();
        fixture.Click(button.toLatin1().constData());
        QVERIFY2(LoginDialogFixture::FlowCalls().empty(),
                 qPrintable(joined(LoginDialogFixture::FlowCalls())));
        QCOMPARE(fixture.Page(), page);
        CLineEdit* number = fixture.Field(field.toLatin1().constData());
        // Qt shows a placeholder only in an empty field, so the typed spaces must be cleared or
        // the red hint would stay hidden.
        QVERIFY(number->text().isEmpty());
        QCOMPARE(number->placeholderText(), QStringLiteral("请输入会议号"));
        QCOMPARE(number->palette().color(QPalette::PlaceholderText), QColor(0xe8, 0, 0));

        fixture.Type(field.toLatin1().constData(), "5");
        fixture.Click(button.toLatin1().constData());
        const std::vector<std::string> made = LoginDialogFixture::FlowCalls();
        // The lookup is the second call, after SetSite. The size is tested first so that made[1]
        // is not read when fewer calls were made.
        QVERIFY2(made.size() >= 2 && made[1] == "GetConfInfoEx(5)", qPrintable(joined(made)));
        // The red must not outlast the refusal, or a later empty field would still look like an
        // error.
        QVERIFY(number->palette().color(QPalette::PlaceholderText) != QColor(0xe8, 0, 0));
    }

    void TheLookupStoresItsFindingsAndTheNumberWithoutSpaces() {
        LoginDialogFixture fixture;
        FakeConfScript& script = FakeSdk::Script();
        // Text outside ASCII, to show that the subject gets from the SDK to the settings without
        // being garbled.
        script.subject = "周会";
        script.password = "pw";
        script.host = "host";
        script.startTime = "2026-12-31 09:00:00";
        script.endTime = std::string(256, 'e');  // fills its buffer: no terminator
        script.needLogin = 1;
        script.attendeeAmount = 30;
        fixture.Type("siteEdit", "meet.example");
        fixture.Type("confIdEdit", " 1 2 3 ");
        fixture.Type("nickEdit", "ann");
        fixture.Click("Confirm");
        QCOMPARE(fixture.Setting("confId"), QStringLiteral("123"));
        QCOMPARE(fixture.Setting("confName"), QStringLiteral("周会"));
        QCOMPARE(fixture.Setting("confPwd"), QStringLiteral("pw"));
        QCOMPARE(fixture.Setting("host"), QStringLiteral("host"));
        QCOMPARE(fixture.Setting("startTime"), QStringLiteral("2026-12-31 09:00:00"));
        // All 256 characters and nothing more: reading the field has to stop at the buffer's size,
        // as there is no terminator to end it.
        QCOMPARE(fixture.Setting("endTime"), QString(256, 'e'));
        QCOMPARE(fixture.Setting("needLogin"), QStringLiteral("1"));
        QCOMPARE(fixture.Setting("site"), QStringLiteral("meet.example"));
        QCOMPARE(fixture.Setting("username"), QStringLiteral("ann"));
    }

    void ASecondClickDoesNothingUntilReArmed() {
        LoginDialogFixture fixture;
        FakeSdk::Script().setSiteResult = -6;
        fixture.Type("siteEdit", "meet.example");
        fixture.Type("confIdEdit", "5");
        fixture.Click("Confirm");
        QCOMPARE(fixture.Page(), 4);
        FakeSdk::ClearCalls();
        // Switching the page by hand skips the cancel button, so the full join page is back in
        // view while its button is still disarmed.
        fixture.Dialog()->findChild<QStackedWidget*>("stackedWidget")->setCurrentIndex(0);
        fixture.Click("Confirm");
        QVERIFY(LoginDialogFixture::FlowCalls().empty());
        fixture.Click("cancle");  // the failure page's cancel re-arms the full join page
        QCOMPARE(fixture.Page(), 0);
        fixture.Click("Confirm");
        // One call, because the site is still refused and the flow ends at SetSite. It proves that
        // the click was accepted again.
        QCOMPARE(LoginDialogFixture::FlowCalls().size(), size_t(1));
    }

    void ThePasswordPageChecksThePasswordBeforeJoining() {
        LoginDialogFixture fixture;
        FakeSdk::Script().password = "right";
        FakeSdk::Script().answerJoin = false;
        fixture.Type("siteEdit", "meet.example");
        fixture.Type("confIdEdit", "5");
        fixture.Type("nickEdit", "ann");
        fixture.Click("Confirm");
        QCOMPARE(fixture.Page(), 1);
        FakeSdk::ClearCalls();

        // A wrong password is found by comparing it with the one from the lookup. Nothing goes to
        // the SDK, and the button stays armed for another try.
        fixture.Type("confPwdEdit", "wrong");
        fixture.Click("ConfirmCon");
        QCOMPARE(fixture.Label("label_pwderror")->text(), QStringLiteral("会议密码有误！"));
        QVERIFY(fixture.Label("label_pwderror")->isVisible());
        QCOMPARE(fixture.Page(), 1);
        QVERIFY(fixture.Dialog()->confirmConReady);
        QVERIFY(LoginDialogFixture::FlowCalls().empty());

        fixture.Type("confPwdEdit", "right");
        fixture.Click("ConfirmCon");
        QVERIFY(!fixture.Label("label_pwderror")->isVisible());
        QVERIFY(!fixture.Dialog()->confirmConReady);
        // The typed password travels as the second argument, which is empty when the conference
        // has none.
        QVERIFY(LoginDialogFixture::FlowCalls() == calls({"JoinConf(5,right,ann)"}));
        fixture.Click("ConfirmCon");  // disarmed
        // The log was not cleared after the accepted click, so a size of 1 means the second click
        // added nothing.
        QCOMPARE(LoginDialogFixture::FlowCalls().size(), size_t(1));
    }

    void TheLoginPageReportsRefusalsAndGreetsTheUser() {
        LoginDialogFixture fixture(QByteArray("site:meet.example\n"));
        fixture.Click("pushButton_3");
        QCOMPARE(fixture.Page(), 6);
        QCOMPARE(fixture.Dialog()->windowTitle(), QStringLiteral("用户登录"));
        // Records that the user opened the login page on their own, so a successful login returns
        // to the join page instead of going on to a join.
        QVERIFY(fixture.Dialog()->loginByUser);

        FakeSdk::Script().setSiteResult = -6;
        fixture.Click("btn_enter");
        QCOMPARE(fixture.Label("lbl_error")->text(), QStringLiteral("服务器地址不正确，请检查！"));
        QVERIFY(fixture.Label("lbl_error")->isVisible());

        // The site is now accepted and the login itself refused, which must give a different
        // message from the one for a bad address.
        FakeSdk::Script().setSiteResult = 0;
        FakeSdk::Script().loginResult = -3;
        fixture.Type("loginUserEdit", " bob ");
        fixture.Type("loginPwdEdit", "pw");
        fixture.Click("btn_enter");
        QCOMPARE(fixture.Label("lbl_error")->text(),
                 QStringLiteral("用户名密码不匹配，登录失败，请检查！"));
        QVERIFY(!fixture.Dialog()->loggedIn);

        FakeSdk::Script().loginResult = 0;
        FakeSdk::ClearCalls();
        fixture.Click("btn_enter");
        QVERIFY(LoginDialogFixture::FlowCalls() ==
                calls({"SetSite(http://meet.example,false)", "Login(bob,pw)"}));
        QVERIFY(fixture.Dialog()->loggedIn);
        QVERIFY(!fixture.Label("lbl_error")->isVisible());
        QCOMPARE(fixture.Page(), 2);  // back to the flow's page
        // One login changes the buttons and greetings of all three join pages, not just those of
        // the page it was started from.
        for (const char* name : {"pushButton", "pushButton_3", "btn4_enter"}) {
            QCOMPARE(fixture.Button(name)->text(), QStringLiteral("注销"));
        }
        for (const char* name : {"label_23", "label_20", "label_24"}) {
            QCOMPARE(fixture.Label(name)->text(), QStringLiteral("您好bob"));
        }
        QVERIFY(fixture.Label("label_20")->isVisible());
        // QRect::right() is x + width - 1, so the 1 gives the true edge and the 10 is the gap. A
        // label at x 100 and 50 wide has right() 149, which puts the button at 160.
        QCOMPARE(fixture.Label("label_20")->geometry().right() + 1 + 10,
                 fixture.Button("pushButton_3")->x());

        FakeSdk::ClearCalls();
        fixture.Click("pushButton_3");  // log out
        // Logging out is a Login with empty user and password, with no SetSite before it.
        QVERIFY(LoginDialogFixture::FlowCalls() == calls({"Login(,)"}));
        QVERIFY(!fixture.Dialog()->loggedIn);
        for (const char* name : {"pushButton", "pushButton_3", "btn4_enter"}) {
            QCOMPARE(fixture.Button(name)->text(), QStringLiteral("登录"));
        }
        QVERIFY(!fixture.Label("label_20")->isVisible());
    }

    void EachLoginButtonLogsOutByItsOwnText() {
        LoginDialogFixture fixture(QByteArray("site:meet.example\n"));
        fixture.Click("pushButton_3");
        fixture.Type("loginUserEdit", "bob");
        fixture.Click("btn_enter");
        QVERIFY(fixture.Dialog()->loggedIn);

        // The full join page's button ends the login for itself only.
        FakeSdk::ClearCalls();
        fixture.Click("pushButton");
        QVERIFY(LoginDialogFixture::FlowCalls() == calls({"Login(,)"}));
        QCOMPARE(fixture.Button("pushButton")->text(), QStringLiteral("登录"));
        QVERIFY(!fixture.Label("label_23")->isVisible());
        // The buttons now disagree: this one still offers a logout although loggedIn is already
        // false. The next click depends on that.
        QCOMPARE(fixture.Button("pushButton_3")->text(), QStringLiteral("注销"));
        QVERIFY(!fixture.Dialog()->loggedIn);

        // The short page's button still reads as logged in, so it logs out all three.
        FakeSdk::ClearCalls();
        fixture.Click("pushButton_3");
        // The logout is sent a second time, since the button goes by its text and not by loggedIn.
        QVERIFY(LoginDialogFixture::FlowCalls() == calls({"Login(,)"}));
        QCOMPARE(fixture.Page(), 2);
        for (const char* name : {"pushButton", "pushButton_3", "btn4_enter"}) {
            QCOMPARE(fixture.Button(name)->text(), QStringLiteral("登录"));
        }
    }

    void ALoginTheConferenceAskedForGoesOnToTheJoin() {
        LoginDialogFixture fixture;
        FakeSdk::Script().needLogin = 1;
        FakeSdk::Script().answerJoin = false;
        fixture.Type("siteEdit", "meet.example");
        fixture.Type("confIdEdit", "77");
        fixture.Type("nickEdit", "ann");
        fixture.Click("Confirm");
        QCOMPARE(fixture.Page(), 7);
        fixture.Click("btn8_enter");
        QCOMPARE(fixture.Page(), 6);
        // Page 7 led here because the conference requires a login, so loginByUser stays false and
        // success must continue to the join.
        QVERIFY(!fixture.Dialog()->loginByUser);
        fixture.Type("loginUserEdit", "bob");
        fixture.Type("loginPwdEdit", "pw");
        FakeSdk::ClearCalls();
        fixture.Click("btn_enter");
        // The site is set again before the login, but the lookup is not repeated: number 77 is
        // kept from the first attempt.
        QVERIFY2(LoginDialogFixture::FlowCalls() == calls({"SetSite(http://meet.example,false)",
                                                           "Login(bob,pw)", "JoinConf(77,,ann)"}),
                 qPrintable(joined(LoginDialogFixture::FlowCalls())));
        QCOMPARE(fixture.Page(), 5);
    }

    void TheSiteConfigurationKeepsOrEndsTheLogin() {
        LoginDialogFixture fixture(QByteArray("site:meet.example\n"));
        fixture.Click("pushButton_2");
        QCOMPARE(fixture.Page(), 3);
        QCOMPARE(fixture.Dialog()->windowTitle(), QStringLiteral("站点配置"));
        // An empty site is refused on the spot, with the page kept open so that it can be
        // corrected.
        fixture.Type("configSiteEdit", "");
        fixture.Click("site_OK");
        QCOMPARE(fixture.Label("label_5")->text(), QStringLiteral("站点不存在"));
        QCOMPARE(fixture.Page(), 3);

        fixture.Type("configSiteEdit", "other.example");
        FakeSdk::ClearCalls();
        fixture.Click("site_OK");
        // A login belongs to one site, so changing the site sends the empty Login that ends it.
        QVERIFY(LoginDialogFixture::FlowCalls() == calls({"Login(,)"}));
        QCOMPARE(fixture.Page(), 2);
        QCOMPARE(fixture.Setting("site"), QStringLiteral("other.example"));
        // The new site has to reach the login and retry pages as well, because their fields are
        // used in later attempts.
        QCOMPARE(fixture.Field("loginSiteEdit")->text(), QStringLiteral("other.example"));
        QCOMPARE(fixture.Field("retrySiteEdit")->text(), QStringLiteral("other.example"));

        fixture.Click("pushButton_2");
        fixture.Type("configSiteEdit", "changed.example");
        fixture.Click("configCancle");
        // Cancel puts the saved site back, so the abandoned text is not there when the page is
        // opened again.
        QCOMPARE(fixture.Field("configSiteEdit")->text(), QStringLiteral("other.example"));
        QCOMPARE(fixture.Page(), 2);
    }

    void BackAndCancelReturnToThePageOfTheFlow_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("flow");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("title");  // empty: unchanged
        const QString system = QStringLiteral("网络会议系统");
        const QString join = QStringLiteral("加入会议");
        // Indexed by flowOrigin, which is not itself a page number: flow 3 goes back to page 4,
        // and flow 4 to page 3.
        const int backPages[] = {0, 0, 2, 4, 3, 1, 0};
        for (int flow = 0; flow <= 6; ++flow) {
            QTest::addRow("back, flow %d", flow) << "btn_back" << flow << backPages[flow] << "";
        }
        // This button has its own mapping: flow 0 leads to page 2 here but to page 0 for btn_back.
        // It also sets a title, which btn_back leaves alone.
        const struct {
            int flow, page;
            bool joinTitle;
        } cancels[] = {{3, 4, true}, {2, 2, false}, {1, 0, false}, {4, 3, true}, {0, 2, true}};
        for (const auto& c : cancels) {
            QTest::addRow("login cancel, flow %d", c.flow)
                << "btn_cancle" << c.flow << c.page << (c.joinTitle ? join : system);
        }
        // The pages agree with btn_cancle for flows 1 to 4, but flow 2 gets the join title here
        // and the system title there.
        const struct {
            int flow, page;
            bool joinTitle;
        } requiredCancels[] = {
            {3, 4, true}, {2, 2, true}, {1, 0, false}, {4, 3, true}, {5, 2, true}};
        for (const auto& c : requiredCancels) {
            QTest::addRow("required cancel, flow %d", c.flow)
                << "btn8_cancle" << c.flow << c.page << (c.joinTitle ? join : system);
        }
    }
    void BackAndCancelReturnToThePageOfTheFlow() {
        QFETCH(QString, button);
        QFETCH(int, flow);
        QFETCH(int, page);
        QFETCH(QString, title);
        LoginDialogFixture fixture;
        LoginConfig* dialog = fixture.Dialog();
        // Puts the dialog on the page of the button under test: 7 for the required-login notice, 6
        // for the login page.
        dialog->findChild<QStackedWidget*>("stackedWidget")
            ->setCurrentIndex(button == "btn8_cancle" ? 7 : 6);
        // A marker no page uses, so an unchanged title can be told from one that was set again.
        dialog->setWindowTitle("before");
        dialog->flowOrigin = flow;
        // All four start disarmed, so the check after the click proves that leaving the page
        // re-arms every join button, whichever flow it came from.
        dialog->startConfReady = dialog->confirmReady = dialog->confirmConReady =
            dialog->retryReady = false;
        dialog->loginByUser = true;
        fixture.Click(button.toLatin1().constData());
        QCOMPARE(fixture.Page(), page);
        QCOMPARE(dialog->windowTitle(), title.isEmpty() ? QStringLiteral("before") : title);
        QVERIFY(dialog->startConfReady && dialog->confirmReady && dialog->confirmConReady &&
                dialog->retryReady);
        if (button == "btn_cancle") {
            QVERIFY(!dialog->loginByUser);
        }
    }
};

// Supplies a main() with an application object, which must exist before the fixture can create
// widgets.
QTEST_MAIN(LoginFlowTest)
#include "LoginFlow_test.moc"
