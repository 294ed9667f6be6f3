// Every dialog, window, page, menu and popup of the client on a real X server, as a person
// sees them with the fonts this machine has: each is shown with the texts it really carries,
// photographed into test-artifacts/, and checked that no label's, button's or menu entry's
// text is wider or taller than the box it is drawn in.
#include <QApplication>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextEdit>
#include <QtTest>
#include <functional>

#include "client/chat/CTextEdit.h"
#include "client/chat/ChatDlg.h"
#include "client/dialogs/CallResponsedlg.h"
#include "client/dialogs/LeaveDialog.h"
#include "client/dialogs/OutConf.h"
#include "client/dialogs/OverConf.h"
#include "client/fakesdk/FakeChat.h"
#include "client/fakesdk/FakeConfClient.h"
#include "client/mainwindow/AsDlg.h"
#include "client/mainwindow/InviteAsk.h"
#include "client/mainwindow/minormax.h"
#include "client/roster/Frm_UserInfo.h"
#include "client/settings/SetDialog.h"
#include "client/support/LoginDialogFixture.h"
#include "client/support/MainFormFixture.h"
#include "client/support/Screenshot.h"
#include "client/support/TempSettingsFolder.h"
#include "client/support/TextFit.h"
#include "client/toolbar/BubbleButton.h"
#include "client/toolbar/PopupMenu.h"
#include "client/toolbar/PopupMenuButton.h"

using PageReach = std::function<void(LoginDialogFixture&)>;
using DialogMaker = std::function<QWidget*()>;
// The rows below carry std::function values, and QTest keeps a data column under its metatype, so
// both aliases have to be declared here, at global scope, before addColumn and QFETCH can use
// them.
Q_DECLARE_METATYPE(PageReach)
Q_DECLARE_METATYPE(DialogMaker)

namespace {

// One "key:value" pair to a line, handed as raw bytes to the login fixture, so that each page
// starts from the same site, number and user name.
const char kSettings[] =
    "site:meet.example\nconfId:1234 5678\nusername:张三\ndefaultSite:meet.example\n";

// Shows the window, takes its picture and returns what does not fit in it.
QStringList Look(QWidget* window, const QString& picture) {
    // Showing a window that is already visible does no harm, so callers may pass one that is open
    // or one that is not.
    window->show();
    window->raise();
    // A failure comes back as a one-entry list, in the same form as a text that does not fit, so
    // callers need only check for emptiness. QVERIFY cannot stand here: on failure it returns
    // without a value.
    if (!QTest::qWaitForWindowExposed(window)) return {QStringLiteral("never shown")};
    // Layout and paint events still queued after the exposure are handled first, so that the
    // picture and the measurement see the settled window.
    QCoreApplication::processEvents();
    if (!SaveScreenshot(window, picture)) return {QStringLiteral("no picture")};
    return textfit::ClippedTexts(window);
}

// As the screen shows it, for windows whose shape is their own (a mask, a frameless popup).
bool SaveFromScreen(QWidget* window, const QString& picture) {
    // Window id 0 means the whole screen, so the rectangle is given in screen coordinates. Unlike
    // a rendering of the widget itself, this also catches what shows through outside a mask.
    return window->screen()
        ->grabWindow(0, window->x(), window->y(), window->width(), window->height())
        .save(ScreenshotPath(picture));
}

// Puts each problem after the first on an indented line of its own in the failure message.
QString Lines(const QStringList& problems) { return problems.join(QStringLiteral("\n  ")); }

}  // namespace

// The SDK entry points are global pointers, so the two fakes are members that outlive every test,
// and init and cleanup only plug them in and out.
class EveryWindowTest : public QObject {
    Q_OBJECT

private slots:
    // QTest runs this before each data row too, so the fakes are in place before a test body
    // builds its first window.
    void init() {
        m_client.SetSelfId(1);
        FakeSdk::SetConfClient(&m_client);
        FakeSdk::SetChat(&m_chat);
    }
    // Runs after a failed row as well, so no global pointer to the fakes is left behind when the
    // test object goes.
    void cleanup() {
        FakeSdk::SetConfClient(nullptr);
        FakeSdk::SetChat(nullptr);
    }

    // A row pairs the name used for its picture with a function that drives a freshly made login
    // dialog to the page wanted.
    void EveryLoginPageFits_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<PageReach>("reach");
        // Makes a reach function for pages that need no typing. The index is captured by value
        // because the row runs long after this call has returned: page(4), for example, yields a
        // function that selects page 4.
        auto page = [](int index) {
            return [index](LoginDialogFixture& f) {
                f.Dialog()->findChild<QStackedWidget*>("stackedWidget")->setCurrentIndex(index);
            };
        };
        QTest::newRow("full join") << "full_join" << PageReach([](LoginDialogFixture& f) {
            f.Click("pushButton_2");
            f.Type("configSiteEdit", "");
            // The page is selected directly after the site field is emptied, so the row ends on
            // page 0 wherever the click before it led.
            f.Dialog()->findChild<QStackedWidget*>("stackedWidget")->setCurrentIndex(0);
            f.Type("siteEdit", "meet.example");
            f.Type("confIdEdit", "1234 5678");
        });
        QTest::newRow("empty number refused")
            << "empty_number" << PageReach([](LoginDialogFixture& f) {
                   // The number is cleared explicitly because the settings come with one; without
                   // that, Confirm would not meet an empty field.
                   f.Dialog()->findChild<QStackedWidget*>("stackedWidget")->setCurrentIndex(0);
                   f.Type("siteEdit", "meet.example");
                   f.Type("confIdEdit", "");
                   f.Click("Confirm");
               });
        QTest::newRow("wrong password") << "password" << PageReach([](LoginDialogFixture& f) {
            f.Dialog()->findChild<QStackedWidget*>("stackedWidget")->setCurrentIndex(1);
            f.Type("confPwdEdit", "secret");
            f.Click("ConfirmCon");
        });
        QTest::newRow("short join") << "short_join" << PageReach(page(2));
        QTest::newRow("site configuration, empty site")
            << "site_config" << PageReach([](LoginDialogFixture& f) {
                   f.Click("pushButton_2");
                   f.Type("configSiteEdit", "");
                   f.Click("site_OK");
               });
        QTest::newRow("join failed") << "join_failed" << PageReach(page(4));
        QTest::newRow("loading") << "loading" << PageReach(page(5));
        QTest::newRow("user login, refused")
            << "user_login" << PageReach([](LoginDialogFixture& f) {
                   // The scripted answer has to be set before btn_enter is clicked, as the click
                   // is what asks for it.
                   FakeSdk::Script().loginResult = -3;
                   f.Click("pushButton_3");
                   f.Type("loginUserEdit", "bob");
                   f.Type("loginPwdEdit", "pw");
                   f.Click("btn_enter");
               });
        QTest::newRow("user login, wrong site")
            << "user_login_site" << PageReach([](LoginDialogFixture& f) {
                   // Here it is the setting of the site that is scripted to fail, so no user or
                   // password is typed before the click.
                   FakeSdk::Script().setSiteResult = -6;
                   f.Click("pushButton_3");
                   f.Click("btn_enter");
               });
        QTest::newRow("login required") << "login_required" << PageReach(page(7));
        // The same steps as in the refused login, but with no loginResult scripted, so the two
        // pictures differ by the answer alone.
        QTest::newRow("logged in") << "logged_in" << PageReach([](LoginDialogFixture& f) {
            f.Click("pushButton_3");
            f.Type("loginUserEdit", "bob");
            f.Type("loginPwdEdit", "pw");
            f.Click("btn_enter");
        });
    }
    void EveryLoginPageFits() {
        QFETCH(QString, name);
        QFETCH(PageReach, reach);
        // A new dialog for each row keeps the page, texts and messages of one row out of the next.
        LoginDialogFixture fixture{QByteArray(kSettings)};
        // The reach functions click and type, so the dialog has to be on screen before one of them
        // runs.
        QVERIFY(QTest::qWaitForWindowExposed(fixture.Dialog()));
        reach(fixture);
        const QStringList problems = Look(fixture.Dialog(), "every_login_" + name);
        QVERIFY2(problems.isEmpty(), qPrintable(Lines(problems)));
    }

    // The column holds makers, not dialogs: this function runs before the first row, when the
    // settings folder that the test body opens does not exist yet.
    void EveryDialogFits_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<DialogMaker>("make");
        QTest::newRow("leave") << "leave" << DialogMaker([] { return new LeaveDialog(nullptr); });
        QTest::newRow("removed") << "removed" << DialogMaker([] { return new OutConf(nullptr); });
        QTest::newRow("ended") << "ended" << DialogMaker([] { return new OverConf(nullptr); });
        QTest::newRow("roll call") << "roll_call" << DialogMaker([] {
            auto* dialog = new CallResponsedlg(nullptr);
            // Called before the dialog is shown, so that it is measured with the texts of a
            // running roll call.
            dialog->call_Response(true, 30, 2);
            return dialog;
        });
    }
    void EveryDialogFits() {
        QFETCH(QString, name);
        QFETCH(DialogMaker, make);
        // Declared before the dialog and therefore destroyed after it, so the settings are there
        // for the dialog's whole life.
        TempSettingsFolder settings;
        settings.Open();
        std::unique_ptr<QWidget> dialog(make());
        const QStringList problems = Look(dialog.get(), "every_dialog_" + name);
        QVERIFY2(problems.isEmpty(), qPrintable(Lines(problems)));
    }

    // The conference window with two participants and two unread messages, then each panel,
    // popup and menu it opens.
    void TheConferenceWindowAndItsPanelsFit() {
        MainFormFixture fixture;
        MainForm& form = *fixture.form;
        fixture.Join();
        form.resize(1024, 700);
        // This count and the unread count on the next line are set before the window is measured,
        // as the two badges checked below take their texts from them.
        form.getUserNum(2);
        form.onShowUnreadMsg(2);
        QStringList problems = Look(&form, "every_conference_window");
        // A badge is checked on its own: its text is measured in the bubble font and compared with
        // the rectangle the button sets aside for it.
        for (BubbleButton* badge : {form.chatButton(), form.participantButton()}) {
            problems << textfit::Check(
                badge->name() + QStringLiteral(" badge"), badge->m_bubbleText,
                textfit::TextSize(BubbleButton::bubbleFont(), badge->m_bubbleText),
                badge->bubbleTextRect());
        }
        Frm_UserInfo* roster = form.participantList();
        roster->OnAddUser(1, QStringLiteral("张三"), 0x101);
        roster->OnAddUser(2, QStringLiteral("李四"), 0);
        // A name too long for the list, to see that it is cut and does not run out of its box.
        roster->OnAddUser(3, QStringLiteral("Attendee with a rather long name to cut"), 4);
        roster->SetMaxConferenceUserNum(25);
        problems << Look(roster, "every_participant_list");

        ChatDlg* chat = form.chatWindow();
        chat->OnAddUser(2, QStringLiteral("李四"), 0);
        // Eight characters eight times make 64, and the message is then really sent, so the
        // picture shows a long text in the conversation and not just in the box.
        chat->textEdit()->setPlainText(QStringLiteral("一段很长的消息，").repeated(8));
        chat->on_sendMsgBtn_clicked();
        problems << Look(chat, "every_chat");

        // The list type is spelled out because four different pointer types in braces have no
        // common type to deduce. All four panels are built before the first is shown; each is then
        // owned, looked at and destroyed in its turn.
        for (QWidget* panel :
             std::initializer_list<QWidget*>{new SetDialog(nullptr), new InviteAsk(nullptr),
                                             new minormax(nullptr), new AsDlg(nullptr)}) {
            std::unique_ptr<QWidget> owned(panel);
            problems << Look(panel, QStringLiteral("every_panel_") +
                                        QString::fromLatin1(panel->metaObject()->className()));
        }
        // Empty entries are no problems but would make the list non-empty: {"", ""} has to count
        // as a pass, so they go before the check.
        problems.removeAll(QString());
        QVERIFY2(problems.isEmpty(), qPrintable(Lines(problems)));
    }

    // The invitation is longer than its box: it opens at its first line, whole, and what the
    // user types goes after the prompt at its end.
    void TheInvitationOpensAtItsFirstLine() {
        // The settings are filled before the dialog is built, since the invitation is made up from
        // them, and the folder outlives the dialog.
        TempSettingsFolder folder;
        folder.Open()->configMap = {{"username", "张三"},         {"confName", "周会"},
                                    {"startTime", "09:00"},       {"endTime", "10:00"},
                                    {"site", "meet.example.com"}, {"confId", "12345678"},
                                    {"confPwd", "8888"}};
        InviteAsk dialog(nullptr);
        auto* box = dialog.findChild<QTextEdit*>("askInvi");
        QVERIFY(box);
        QVERIFY(Look(&dialog, "invitation_opened").isEmpty());
        QVERIFY(box->verticalScrollBar()->maximum() > 0);  // else nothing is proven
        QCOMPARE(box->verticalScrollBar()->value(), 0);
        // The rectangle is in viewport coordinates, so a view scrolled down by 10 pixels would
        // give a negative top. Checking the bottom as well proves that the line is whole.
        const QRect first = box->cursorRect(QTextCursor(box->document()));
        QVERIFY2(first.top() >= 0 && first.bottom() < box->viewport()->height(),
                 qPrintable(QStringLiteral("first line at %1..%2 of %3")
                                .arg(first.top())
                                .arg(first.bottom())
                                .arg(box->viewport()->height())));
        // The test does not move the caret, so the typed text can only land after the prompt if
        // the dialog has put the caret at the end while leaving the view at the top.
        QTest::keyClicks(box, QStringLiteral("See you"));
        QVERIFY(dialog.text().endsWith(QStringLiteral("添加附言:\nSee you")));
    }

    void TheNewMenuFitsAndIsDrawnOnlyInItsShape() {
        MainFormFixture fixture;
        MainForm& form = *fixture.form;
        fixture.Join();
        // The menu is made without a parent, and the test owns it.
        std::unique_ptr<PopupMenu> menu(form.onNewMenuCreate(nullptr));
        menu->move(form.mapToGlobal(QPoint(100, 100)));
        QStringList problems = Look(menu.get(), "every_new_menu");
        // Has to come after Look, which puts the menu on the screen; before that the grab would
        // show only what lies behind it.
        QVERIFY(SaveFromScreen(menu.get(), "every_new_menu_on_screen"));
        QVERIFY2(problems.isEmpty(), qPrintable(Lines(problems)));
        // Outside its rounded shape the menu leaves the screen as it was.
        QVERIFY(!menu->mask().isEmpty());
        // The corner must be outside the shape and a point at the top centre inside: for a width
        // of 120 that is (60, 10). The check for an empty mask comes first because an empty region
        // contains no point, so the corner check would pass by itself.
        QVERIFY(!menu->mask().contains(QPoint(0, 0)));
        QVERIFY(menu->mask().contains(QPoint(menu->width() / 2, 10)));
    }

    void TheContextMenusFit_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("chat box") << "chat_box";
        QTest::newRow("text field") << "text_field";
    }
    // The two menus are reached differently: CTextEdit hands its menu out, while that of CLineEdit
    // is found among its children.
    void TheContextMenusFit() {
        QFETCH(QString, name);
        QWidget window;
        window.resize(300, 200);
        QMenu* menu = nullptr;
        if (name == "chat_box") {
            menu = (new CTextEdit(&window))->contextMenu();
        } else {
            menu = (new CLineEdit(&window))->findChild<QMenu*>();
        }
        QVERIFY(menu);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // popup() returns at once, whereas exec() would block until somebody chose an entry.
        menu->popup(window.mapToGlobal(QPoint(20, 20)));
        QTRY_VERIFY(menu->isVisible());
        const QStringList problems = Look(menu, "every_menu_" + name);
        // The menu is closed before the verdict, because a failing QVERIFY2 leaves the function at
        // once and the popup would stay open.
        menu->close();
        QVERIFY2(problems.isEmpty(), qPrintable(Lines(problems)));
    }

private:
    FakeConfClient m_client;
    FakeChat m_chat;
};

QTEST_MAIN(EveryWindowTest)
#include "EveryWindow_xvfb_test.moc"
