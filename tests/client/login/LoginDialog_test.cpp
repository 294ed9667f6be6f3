/*
 * Drives the login dialog against a scripted fake of the conference library. Each test builds its
 * own LoginDialogFixture, some from a given settings text, then sets what the fake shall answer,
 * types and clicks, and compares the widgets, the settings and the recorded library calls. The
 * fake's reports arrive from another thread, so their effects are awaited with the QTRY macros,
 * which keep the event loop running. FakeSdk keeps one list of calls; a test that looks at later
 * calls clears it first, or the start-up calls would be among them.
 */
#include <QMetaMethod>
#include <QtTest>
#include <thread>

#include "client/login/CUtil.h"
#include "client/support/LoginDialogFixture.h"
#include "client/support/QtMessageLog.h"

namespace {

// Turns a list of literals into the type that FakeSdk::Calls() is compared with, so a whole
// sequence can be checked with one ==, order and length included.
std::vector<std::string> calls(const QStringList& list) {
    std::vector<std::string> out;
    for (const QString& call : list) {
        out.push_back(call.toStdString());
    }
    return out;
}

// Puts a call sequence on one line for failure messages, since a bare QVERIFY would not show which
// call differs.
QString joined(const std::vector<std::string>& list) {
    QStringList out;
    for (const std::string& call : list) {
        out << QString::fromStdString(call);
    }
    return out.join(QStringLiteral(" | "));
}

// Joins conference 5 from the full join page as "ann" and waits for the main window.
void joinFromTheFullPage(LoginDialogFixture& fixture) {
    fixture.Type("siteEdit", "meet.example");
    fixture.Type("confIdEdit", "5");
    fixture.Type("nickEdit", "ann");
    fixture.Click("Confirm");
    // On a timeout the macro records the failure and returns from this helper, not from the test
    // that called it, which goes on with its next line.
    QTRY_VERIFY_WITH_TIMEOUT(fixture.Dialog()->mainWindow()->isVisible(), 10000);
}

}  // namespace

// The dialog's start, its form and keyboard, the join's outcome and the way back after a leave.
class LoginDialogTest : public QObject {
    Q_OBJECT

private slots:
    void TheFirstPageFollowsTheSettings_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("nick");
        // Without a stored name the dialog offers the system user's name, so the expected text is
        // looked up at run time and not written down.
        const QString system = CUtil::GetSystemUserName();
        QTest::newRow("empty") << QByteArray() << 0 << "网络会议系统"
                               << "" << system;
        QTest::newRow("site known") << QByteArray("site:meet.example\n") << 2 << "加入会议"
                                    << "" << system;
        QTest::newRow("site, number and name")
            << QByteArray("confId:1234\nsite:meet.example\nusername:ann\n") << 2 << "加入会议"
            << "1234"
            << "ann";
        // A known number alone does not open page 2; the site decides. The number is still filled
        // in, ready for the later pages.
        QTest::newRow("number without site") << QByteArray("confId:1234\n") << 0 << "网络会议系统"
                                             << "1234" << system;
    }
    void TheFirstPageFollowsTheSettings() {
        QFETCH(QByteArray, settings);
        QFETCH(int, page);
        QFETCH(QString, title);
        QFETCH(QString, number);
        QFETCH(QString, nick);
        LoginDialogFixture fixture(settings);
        QCOMPARE(fixture.Page(), page);
        QCOMPARE(fixture.Dialog()->windowTitle(), title);
        QCOMPARE(fixture.Dialog()->size(), QSize(520, 290));
        // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
        QCOMPARE(fixture.Dialog()->minimumSize(), fixture.Dialog()->maximumSize());
        QVERIFY(!(fixture.Dialog()->windowFlags() & Qt::WindowMaximizeButtonHint));
        // Number and name are checked on several pages, because they are filled in everywhere at
        // the start and not just on the page that shows first.
        QCOMPARE(fixture.Field("shortConfIdEdit")->text(), number);
        QCOMPARE(fixture.Field("retryConfIdEdit")->text(), number);
        QCOMPARE(fixture.Field("nickEdit")->text(), nick);
        QCOMPARE(fixture.Field("shortNickEdit")->text(), nick);
        // In the table a row has page 2 exactly when its settings contain a site, so the page
        // number also tells which site to expect.
        const QString site = page == 2 ? QStringLiteral("meet.example") : QString();
        for (const char* field : {"configSiteEdit", "retrySiteEdit", "loginSiteEdit"}) {
            QCOMPARE(fixture.Field(field)->text(), site);
        }
        QVERIFY(!fixture.Dialog()->mainWindow()->isVisible());
        // The system name used as a fallback is just displayed: a username setting exists after
        // the start if the settings text had one, and otherwise not.
        QCOMPARE(fixture.HasSetting("username"), settings.contains("username:"));
    }

    // The sequence is compared as a whole, so an added, missing or moved call fails. The library
    // is initialised first, the sinks follow, and the manager is fetched before the dialog
    // registers with it.
    void StartUpInitialisesTheLibraryAndBecomesTheManagersSink() {
        LoginDialogFixture fixture;
        QVERIFY2(FakeSdk::Calls() ==
                     calls({"initSDK()", "setAudioSink(sink)", "setVideoSink(sink)",
                            "setConfClient(sink)", "setDsSink(sink)", "setChatSink(sink)",
                            "setAsSink(sink)", "getConfManager()", "SetSink(sink)",
                            "SetHardDecodeSuport(false)"}),
                 qPrintable(joined(FakeSdk::Calls())));
        // The cast matters: a base class pointer may differ in value from the dialog's own
        // address, so both sides must be of the interface type.
        QVERIFY(FakeSdk::Manager()->Sink() == static_cast<IConfManagerSink*>(fixture.Dialog()));
    }

    void EveryButtonSlotIsConnectedByItsObjectName() {
        // Must exist before the fixture, because Qt prints "No matching signal" while the dialog
        // is being set up.
        QtMessageLog log;
        LoginDialogFixture fixture;
        QVERIFY2(log.Count("No matching signal") == 0, qPrintable(log.Lines().join('\n')));
        const QMetaObject* meta = fixture.Dialog()->metaObject();
        int buttonSlots = 0;
        // Starting at methodOffset skips the methods inherited from the base classes, leaving
        // those the dialog's class declares.
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QString name = QString::fromLatin1(meta->method(i).name());
            if (name.startsWith("on_") && name.endsWith("_clicked")) {
                // Cuts off "on_" (3 characters) and "_clicked" (8). A name like on_Confirm_clicked
                // has 18 characters, so 7 remain: Confirm.
                const QString object = name.mid(3, name.size() - 3 - 8);
                QVERIFY2(fixture.Dialog()->findChild<QPushButton*>(object), qPrintable(object));
                ++buttonSlots;
            }
        }
        // The fixed count keeps the loop from passing with nothing matched. Adding or removing a
        // button slot means changing this number.
        QCOMPARE(buttonSlots, 17);
    }

    void TheTwelveFieldsHaveTheirPlaceholdersAndEchoModes_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("placeholder");
        QTest::addColumn<bool>("password");
        QTest::newRow("siteEdit") << "siteEdit"
                                  << "page"
                                  << "请输入站点名" << false;
        QTest::newRow("confIdEdit") << "confIdEdit"
                                    << "page"
                                    << "请输入会议号" << false;
        QTest::newRow("nickEdit") << "nickEdit"
                                  << "page"
                                  << "" << false;
        QTest::newRow("confPwdEdit") << "confPwdEdit"
                                     << "page_2"
                                     << "请输入会议密码" << true;
        QTest::newRow("shortConfIdEdit") << "shortConfIdEdit"
                                         << "page_3"
                                         << "请输入会议号" << false;
        QTest::newRow("shortNickEdit") << "shortNickEdit"
                                       << "page_3"
                                       << "" << false;
        QTest::newRow("configSiteEdit") << "configSiteEdit"
                                        << "page_4"
                                        << "site.default" << false;
        QTest::newRow("retrySiteEdit") << "retrySiteEdit"
                                       << "page_5"
                                       << "site.default" << false;
        QTest::newRow("retryConfIdEdit") << "retryConfIdEdit"
                                         << "page_5"
                                         << "请输入会议号" << false;
        QTest::newRow("loginSiteEdit") << "loginSiteEdit"
                                       << "page_7"
                                       << "site.default" << false;
        QTest::newRow("loginUserEdit") << "loginUserEdit"
                                       << "page_7"
                                       << "请输入用户名" << false;
        QTest::newRow("loginPwdEdit") << "loginPwdEdit"
                                      << "page_7"
                                      << "请输入密码" << true;
    }
    void TheTwelveFieldsHaveTheirPlaceholdersAndEchoModes() {
        QFETCH(QString, field);
        QFETCH(QString, page);
        QFETCH(QString, placeholder);
        QFETCH(bool, password);
        // The fixture sets defaultSite because three of the placeholders are not fixed texts:
        // configSiteEdit, retrySiteEdit and loginSiteEdit show that setting, while siteEdit keeps
        // its own prompt.
        LoginDialogFixture fixture(QByteArray("defaultSite:site.default\n"));
        CLineEdit* edit = fixture.Field(field.toLatin1().constData());
        // Compares the direct parent, so a field moved into a nested container on the same page
        // would fail here.
        QCOMPARE(edit->parentWidget()->objectName(), page);
        QCOMPARE(edit->placeholderText(), placeholder);
        QCOMPARE(edit->echoMode(), password ? QLineEdit::Password : QLineEdit::Normal);
    }

    // Showing the placeholder must not store a default as a side effect, hence the second check.
    void TheDefaultSiteIsEmptyUnlessSet() {
        LoginDialogFixture fixture;
        QCOMPARE(fixture.Field("configSiteEdit")->placeholderText(), QString());
        QVERIFY(!fixture.HasSetting("defaultSite"));
    }

    void TheHelpPictureShowsOnlyWhileThePointerIsOverItsButton() {
        LoginDialogFixture fixture;
        const struct {
            const char* button;
            const char* picture;
            int page;
        } helps[] = {{"siteInfoconfig", "testlabel", 3}, {"siteInfofa", "label_8", 4}};
        for (const auto& help : helps) {
            // The button's page has to be the current one, because isVisible() is false for a
            // child of a hidden page even if the child itself was shown.
            fixture.Dialog()
                ->findChild<QStackedWidget*>("stackedWidget")
                ->setCurrentIndex(help.page);
            QLabel* picture = fixture.Label(help.picture);
            QVERIFY(!picture->isVisible());
            QCOMPARE(picture->size(), QSize(201, 41));
            // sendEvent calls the handlers before it returns, so the picture can be checked at
            // once and the real pointer need not move.
            QEvent enter(QEvent::Enter);
            QApplication::sendEvent(fixture.Button(help.button), &enter);
            QVERIFY(picture->isVisible());
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(fixture.Button(help.button), &leave);
            QVERIFY(!picture->isVisible());
            // Hovering must leave the button's size as it was.
            QCOMPARE(fixture.Button(help.button)->size(), QSize(180, 40));
        }
    }

    // The effect is a keyword that the test's chain of ifs interprets. A keyword it does not know
    // falls into the last branch and is treated as "nothing", so a new one needs a branch of its
    // own.
    void ReturnClicksThePagesActionAndOtherKeysAreConsumed_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("effect");
        QTest::newRow("page 0 looks up") << 0 << int(Qt::Key_Return) << "lookup";
        QTest::newRow("page 0 enter looks up") << 0 << int(Qt::Key_Enter) << "lookup";
        QTest::newRow("page 1 checks the password") << 1 << int(Qt::Key_Return) << "password";
        QTest::newRow("page 2 looks up") << 2 << int(Qt::Key_Return) << "lookup";
        QTest::newRow("page 3 checks the site") << 3 << int(Qt::Key_Return) << "site";
        QTest::newRow("page 4 retries") << 4 << int(Qt::Key_Return) << "lookup";
        QTest::newRow("page 5 nothing") << 5 << int(Qt::Key_Return) << "nothing";
        QTest::newRow("page 6 logs in") << 6 << int(Qt::Key_Return) << "login";
        QTest::newRow("page 7 opens the login") << 7 << int(Qt::Key_Return) << "page 6";
        QTest::newRow("escape stays") << 0 << int(Qt::Key_Escape) << "nothing";
        QTest::newRow("a letter does nothing") << 2 << int(Qt::Key_A) << "nothing";
    }
    void ReturnClicksThePagesActionAndOtherKeysAreConsumed() {
        QFETCH(int, page);
        QFETCH(int, key);
        QFETCH(QString, effect);
        LoginDialogFixture fixture(QByteArray("site:meet.example\n"));
        // The join is left unanswered and the lookup is scripted to return -1, so that the dialog
        // is still on screen when the result is examined.
        FakeSdk::Script().answerJoin = false;
        FakeSdk::Script().confInfoResult = -1;
        fixture.Dialog()->findChild<QStackedWidget*>("stackedWidget")->setCurrentIndex(page);
        // Prepares the input the pages react to: an empty site for page 3, some password for page
        // 1, and a number in whichever of the three number fields the page uses.
        fixture.Type("configSiteEdit", "");
        fixture.Type("confPwdEdit", "typed");
        for (const char* number : {"confIdEdit", "shortConfIdEdit", "retryConfIdEdit"}) {
            fixture.Type(number, "5");
        }
        // From here on the list holds just what the key press causes.
        FakeSdk::ClearCalls();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(fixture.Dialog(), &press);
        fixture.Settle();
        // By default QDialog closes on Escape. That the dialog is still visible shows that the key
        // was consumed.
        QVERIFY(fixture.Dialog()->isVisible());
        const std::vector<std::string> made = LoginDialogFixture::FlowCalls();
        if (effect == "lookup") {
            // rfind with position 0 tests for a prefix. The lookup is the second call of the flow,
            // so the size is checked first to keep the index in range.
            QVERIFY2(made.size() >= 2 && made[1].rfind("GetConfInfoEx(", 0) == 0,
                     qPrintable(joined(made)));
        } else if (effect == "password") {
            QCOMPARE(fixture.Label("label_pwderror")->text(), QStringLiteral("会议密码有误！"));
        } else if (effect == "site") {
            QCOMPARE(fixture.Label("label_5")->text(), QStringLiteral("站点不存在"));
        } else if (effect == "login") {
            QVERIFY2(!made.empty() && made[0].rfind("SetSite(", 0) == 0, qPrintable(joined(made)));
        } else if (effect == "page 6") {
            QCOMPARE(fixture.Page(), 6);
        } else {
            // "nothing" means both that no library call was made and that the page did not change.
            QVERIFY2(made.empty(), qPrintable(joined(made)));
            QCOMPARE(fixture.Page(), page);
        }
    }

    // Pages 5 and 7 have no row. Page 5 serves the test below as the page to come from.
    void EachPageGivesTheFocusToItsFirstField_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("field");
        QTest::newRow("0") << 0 << "siteEdit";
        QTest::newRow("1") << 1 << "confPwdEdit";
        QTest::newRow("2") << 2 << "shortConfIdEdit";
        QTest::newRow("3") << 3 << "configSiteEdit";
        QTest::newRow("4") << 4 << "retrySiteEdit";
        QTest::newRow("6") << 6 << "loginSiteEdit";
    }
    void EachPageGivesTheFocusToItsFirstField() {
        QFETCH(int, page);
        QFETCH(QString, field);
        LoginDialogFixture fixture;
        // focusWidget() stays null while the application has no active window, so the dialog is
        // activated and waited for before the pages change.
        QApplication::setActiveWindow(fixture.Dialog());
        QVERIFY(QTest::qWaitForWindowActive(fixture.Dialog()));
        auto* stack = fixture.Dialog()->findChild<QStackedWidget*>("stackedWidget");
        stack->setCurrentIndex(page == 5 ? 4 : 5);  // a change, so the page's slot runs
        stack->setCurrentIndex(page);
        QCOMPARE(fixture.Dialog()->currentPage, page);
        // Polled because the focus may move just after the page change has been handled.
        QTRY_COMPARE(QApplication::focusWidget(),
                     static_cast<QWidget*>(fixture.Field(field.toLatin1().constData())));
    }

    void AJoinShowsTheMainWindowAndWritesTheSettingsWithoutThePassword() {
        LoginDialogFixture fixture;
        // With a password set in the fake, Confirm alone does not complete the join; the test has
        // to go on through confPwdEdit and ConfirmCon.
        FakeSdk::Script().password = "pw";
        FakeSdk::Script().subject = "周会";
        FakeSdk::Script().attendeeAmount = 25;
        fixture.Type("siteEdit", "meet.example");
        fixture.Type("confIdEdit", "5");
        // The line break in the name tests the settings file, where one entry takes one line.
        fixture.Type("nickEdit", "Ann\nB");
        fixture.Click("Confirm");
        fixture.Type("confPwdEdit", "pw");
        fixture.Click("ConfirmCon");
        QTRY_VERIFY_WITH_TIMEOUT(fixture.Dialog()->mainWindow()->isVisible(), 10000);
        QVERIFY(!fixture.Dialog()->isVisible());
        QCOMPARE(fixture.Dialog()->mainWindow()->userName(), QStringLiteral("Ann\nB"));
        QCOMPARE(fixture.Dialog()->mainWindow()->confName(), QStringLiteral("周会"));
        QCOMPARE(fixture.Dialog()->mainWindow()->maxUsers(), 25);
        const QByteArray file = fixture.Settings().ReadFile();
        // Entries are sorted by key, the break in the name is written as a backslash and an n, and
        // there is no confPwd line. Empty values such as host are written with nothing after the
        // colon.
        QCOMPARE(file, QByteArray("confId:5\nconfName:\xe5\x91\xa8\xe4\xbc\x9a\nendTime:\nhost:\n"
                                  "needLogin:0\nsite:meet.example\nstartTime:\n"
                                  "username:Ann\\nB\n"));
        // The password is kept in memory for the running program, though the file above lacks it.
        QCOMPARE(fixture.Setting("confPwd"), QStringLiteral("pw"));
        // The next start reads the name back whole and no key out of its second line.
        const QMap<QString, QString> before = g_pAppConfig->configMap;
        CAppConfig* reread = fixture.Settings().Open();
        QCOMPARE(reread->configMap.value("username"), QStringLiteral("Ann\nB"));
        // The file has eight entries. Three are empty, endTime, host and startTime, which leaves
        // confId, confName, needLogin, site and username.
        QCOMPARE(reread->configMap.size(), 5);  // the empty values are not read back
    }

    // Each row ends in the general "join  error!" message. The column holds the text expected for
    // that result, which for 40100 is the general one itself.
    void ARefusedJoinShowsTheFailurePageAfterTwoSeconds_data() {
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("line");
        QTest::newRow("refused") << 40100 << "join  error!";
        QTest::newRow("site failed") << -6 << "zhandian  cuowu!!!errorCode";
        QTest::newRow("number failed") << -4 << "huiyihaocuowu!!!";
    }
    void ARefusedJoinShowsTheFailurePageAfterTwoSeconds() {
        QFETCH(int, result);
        QFETCH(QString, line);
        QtMessageLog log;
        LoginDialogFixture fixture(QByteArray("site:meet.example\n"));
        FakeSdk::Script().joinResult = result;
        fixture.Type("shortConfIdEdit", "5");
        QTest::mouseClick(fixture.Button("startConf"), Qt::LeftButton);
        // Checked straight after the click, before the event loop can deliver the outcome: the
        // flag is down while a join is under way. It must be up again once the join has failed, or
        // the user could not retry.
        QVERIFY(!fixture.Dialog()->startConfReady);
        QTRY_VERIFY_WITH_TIMEOUT(log.Contains("join  error!"), 10000);
        QVERIFY(log.Contains(line));
        QCOMPARE(fixture.Page(), 5);
        QVERIFY(fixture.Dialog()->startConfReady && fixture.Dialog()->retryReady);
        // The dialog's delay timer is found by its state, active and single shot, since the test
        // has no name for it. If several matched, the last would be taken.
        QTimer* wait = nullptr;
        for (QTimer* timer : fixture.Dialog()->findChildren<QTimer*>()) {
            if (timer->isActive() && timer->isSingleShot()) {
                wait = timer;
            }
        }
        QVERIFY(wait);
        // Reading the interval checks the two seconds exactly; the wait below is generous and
        // would not notice a different delay.
        QCOMPARE(wait->interval(), 2000);
        QTRY_COMPARE_WITH_TIMEOUT(fixture.Page(), 4, 12000);
        // The retry page must offer the number and site just used, so that the user can correct
        // them instead of typing them again.
        QCOMPARE(fixture.Field("retryConfIdEdit")->text(), QStringLiteral("5"));
        QCOMPARE(fixture.Field("retrySiteEdit")->text(), QStringLiteral("meet.example"));
        QVERIFY(!fixture.Dialog()->mainWindow()->isVisible());
    }

    void TheManagersReportsReachTheGuiThread() {
        LoginDialogFixture fixture;
        QThread* gui = QThread::currentThread();
        QThread* seen = nullptr;
        std::thread::id reportedOn;
        QObject::connect(fixture.Dialog(), &LoginConfig::leaveConf, fixture.Dialog(),
                         [&](int) { seen = QThread::currentThread(); });
        // Should the dialog ask to leave in response to the report, the fake is scripted not to
        // answer.
        FakeSdk::Script().answerLeave = false;
        // Records the thread on which posted work runs. The last check needs it to differ from the
        // test's thread, otherwise no thread would have been crossed at all. The variable is
        // captured by reference, so it must outlive the posted work.
        FakeSdk::Post([&reportedOn] { reportedOn = std::this_thread::get_id(); });
        FakeSdk::Manager()->FireLeave(0);
        QTRY_VERIFY_WITH_TIMEOUT(seen != nullptr, 10000);
        QCOMPARE(seen, gui);
        QVERIFY(reportedOn != std::this_thread::get_id());
    }

    void AfterALeaveTheDialogReturnsWithAFreshLibrary() {
        LoginDialogFixture fixture;
        joinFromTheFullPage(fixture);
        FakeConfManager* first = FakeSdk::Manager();
        // Drops the calls of the start and the join, so the sequence compared below begins with
        // the leave.
        FakeSdk::ClearCalls();
        FakeSdk::Manager()->FireLeave(0);
        QTRY_VERIFY_WITH_TIMEOUT(fixture.Dialog()->isVisible(), 10000);
        QVERIFY(!fixture.Dialog()->mainWindow()->isVisible());
        // The site is known from the join just made, so the dialog comes back on page 2, the same
        // page a start with a stored site shows.
        QCOMPARE(fixture.Page(), 2);
        QCOMPARE(fixture.Dialog()->needLogin, -1);
        QCOMPARE(fixture.Field("shortConfIdEdit")->text(), QStringLiteral("5"));
        QCOMPARE(fixture.Field("configSiteEdit")->text(), QStringLiteral("meet.example"));
        // The video sink is taken away before the library is released and the other sinks after
        // it. Then the start-up sequence runs again in full, in the same order as the first time.
        QVERIFY2(
            FakeSdk::Calls() ==
                calls({"setVideoSink(null)", "releaseSDK()", "setAsSink(null)",
                       "setAudioSink(null)", "setConfClient(null)", "setDsSink(null)",
                       "setChatSink(null)", "initSDK()", "setAudioSink(sink)", "setVideoSink(sink)",
                       "setConfClient(sink)", "setDsSink(sink)", "setChatSink(sink)",
                       "setAsSink(sink)", "getConfManager()", "SetSink(sink)",
                            "SetHardDecodeSuport(false)"}),
            qPrintable(joined(FakeSdk::Calls())));
        QVERIFY(FakeSdk::Manager() != nullptr);
        Q_UNUSED(first);

        // And the next join works on the new library.
        FakeSdk::ClearCalls();
        // Just the number is typed. The name "ann" in the JoinConf call below therefore comes from
        // what the dialog kept of the first join.
        fixture.Type("shortConfIdEdit", "6");
        fixture.Click("startConf");
        QTRY_VERIFY_WITH_TIMEOUT(fixture.Dialog()->mainWindow()->isVisible(), 10000);
        QVERIFY(!LoginDialogFixture::FlowCalls().empty());
        QCOMPARE(LoginDialogFixture::FlowCalls().back(), std::string("JoinConf(6,,ann)"));
    }

    // The row with two reports covers a repeated removal: the second one must not bring up another
    // notice or another leave.
    void ARemovalOrEndShowsItsNoticeOnceThenLeaves_data() {
        QTest::addColumn<int>("reason");
        QTest::addColumn<int>("times");
        QTest::addColumn<QString>("notice");
        QTest::newRow("removed") << 40500 << 1 << "OutConf";
        QTest::newRow("removed twice") << 40500 << 2 << "OutConf";
        QTest::newRow("ended") << 40300 << 1 << "OverConf";
    }
    void ARemovalOrEndShowsItsNoticeOnceThenLeaves() {
        QFETCH(int, reason);
        QFETCH(int, times);
        QFETCH(QString, notice);
        LoginDialogFixture fixture;
        joinFromTheFullPage(fixture);
        FakeSdk::ClearCalls();
        // Has to exist before the first report, so that it is in place when the notice comes up.
        LoginDialogFixture::NoticeAnswerer answerer;
        for (int i = 0; i < times; ++i) {
            FakeSdk::Manager()->FireLeave(reason);
        }
        QTRY_VERIFY_WITH_TIMEOUT(fixture.Dialog()->isVisible(), 10000);
        // Comparing with a list of one checks the notice's name and, at the same time, that it
        // appeared once.
        QCOMPARE(answerer.Seen(), QStringList{notice});
        QVERIFY2(FakeSdk::CallsNamed("LeaveConf(") == calls({"LeaveConf()"}),
                 qPrintable(joined(FakeSdk::Calls())));
        // One initSDK call since the list was cleared means that the library was restarted a
        // single time, even after two reports.
        QCOMPARE(FakeSdk::CallsNamed("initSDK(").size(), size_t(1));
        QCOMPARE(fixture.Page(), 2);
        QVERIFY(!fixture.Dialog()->mainWindow()->isVisible());
    }

    void ClosingTheDialogAsksToLeave() {
        LoginDialogFixture fixture;
        // With the leave unanswered, the checks below show that the dialog hides without waiting
        // for a reply, and that asking to leave is the sole library call made by closing it.
        FakeSdk::Script().answerLeave = false;
        FakeSdk::ClearCalls();
        fixture.Dialog()->close();
        QVERIFY(FakeSdk::Calls() == calls({"LeaveConf()"}));
        QVERIFY(!fixture.Dialog()->isVisible());
    }
};

// Creates a full QApplication, which the widgets in these tests require.
QTEST_MAIN(LoginDialogTest)
#include "LoginDialog_test.moc"
