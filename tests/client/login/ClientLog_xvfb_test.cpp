// The console of a client through one conference, on a real X server with the fake library
// and the program's own message routing: a participant arrives, documents and a desktop are
// shared, the user opens every panel, and leaves. The client's debug lines must end up in the
// library's log and none on the console, and no style sheet may be refused.
#include <QComboBox>
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>
#include <QtTest>

#include "client/chat/CTextEdit.h"
#include "client/chat/ChatDlg.h"
#include "client/fakesdk/FakeChat.h"
#include "client/fakesdk/FakeConfClient.h"
#include "client/fakesdk/FakeDs.h"
#include "client/login/ClientLog.h"
#include "client/mainwindow/Frm_Ds.h"
#include "client/roster/Frm_UserInfo.h"
#include "client/settings/SetDialog.h"
#include "client/settings/Ui_SetDialog.h"
#include "client/support/DesktopFrames.h"
#include "client/support/LibraryDocuments.h"
#include "client/support/LibraryText.h"
#include "client/support/MainFormFixture.h"
#include "client/support/OnOtherThread.h"
#include "util/h/RtLog.h"
#include "util/h/RtString.h"

using namespace LibraryDocuments;

namespace {

// Upper bound for the waits below that name it; they end as soon as their condition holds, so a
// high value costs time just on failure.
const int kPatienceMs = 10000;

// What reaches the console: Qt's output as the routing found it, with each message's kind.
struct Console {
    struct Line {
        QtMsgType type;
        QString text;
    };
    // The function-local static is built on first use, and C++ makes that safe even if two threads
    // log their first message at once.
    static Console& Instance() {
        static Console console;
        return console;
    }
    // Qt calls a message handler on the thread that logged, and this test makes calls from other
    // threads too, so the append needs the lock.
    static void Handle(QtMsgType type, const QMessageLogContext&, const QString& text) {
        QMutexLocker lock(&Instance().mutex);
        Instance().lines.append({type, text});
    }
    // Returns a copy taken under the lock, so a caller can loop over it while other threads still
    // append.
    QList<Line> Lines() {
        QMutexLocker lock(&mutex);
        return lines;
    }
    QMutex mutex;
    QList<Line> lines;
};

// Gives an empty string if the log cannot be opened; the checks for expected lines then fail
// instead of reading nothing unnoticed.
QString LibraryLog() {
    QFile file(QString::fromUtf8(CRtLog::Instance()->GetFilePath(CRtLog::LOG_FILE_INFO).c_str()));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Runs a call on the desktop sharing sink through the fake library's queue. The sink pointer is
// read before posting and the callback is captured by value, so the posted work refers to none of
// this function's locals.
void Desktop(std::function<void(IASSink*)> call) {
    IASSink* sink = FakeSdk::Sinks().as;
    FakeSdk::Post([sink, call] { call(sink); });
    FakeSdk::Drain();
}

}  // namespace

class ClientLogXvfbTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Qt's own output stands in for the console; the client's routing goes over it.
        qInstallMessageHandler(&Console::Handle);
        // Must come after the line above: qInstallMessageHandler replaces the handler in force, so
        // in the reverse order the client's routing would be gone and its debug lines would be
        // collected as console output.
        ClientLog::Install();
    }

    void AConferenceWritesItsDebugLinesToTheLibraryLogOnly() {
        // The fakes are declared outside the inner block so that they outlive the main window,
        // which is destroyed at the end of that block.
        FakeConfClient client;
        client.SetSelfId(1);
        FakeChat chat;
        FakeDs ds;
        FakeSdk::SetConfClient(&client);
        FakeSdk::SetChat(&chat);
        {
            MainFormFixture fixture;
            FakeSdk::SetDs(&ds);
            fixture.Join();
            MainForm& window = *fixture.form;
            window.resize(1100, 800);
            QVERIFY(QTest::qWaitForWindowExposed(&window));

            // The roster update is made from another thread, so its effect on the window is polled
            // for below, not expected at once. The name's bytes live until the lambda returns.
            OnOtherThread([&window] {
                const QByteArray name = LibraryText(QStringLiteral("李四"));
                window.userInfo().OnRosterInfoUpdate(UPDATE_ROSTER_ADD, 2, name.constData(),
                                                     name.size(), 0);
            });
            QTRY_VERIFY_WITH_TIMEOUT(window.userCount() >= 1, kPatienceMs);

            // Two documents are opened, 100 and then 200. The last page switch is to 200, which is
            // why the document view is expected to settle on 200.
            NewDoc(100, 5, "白板 Whiteboard");
            NewPage(100, 5, 1, 4000, 3000);
            Annotate(100, 5, 1, [] { return Rect(0x1002C, 400, 400, 2000, 1400, 0x0000FF); });
            SwitchPage(100, 5, 1);
            NewDoc(200, 3, "季度报告.pdf");
            NewPage(200, 3, 1, 1600, 1200);
            PageData(200, 1, Jpeg(800, 600, QColor(250, 245, 230)), 1600, 1200);
            SwitchPage(200, 3, 1);
            QTRY_VERIFY_WITH_TIMEOUT(window.documentButton(), kPatienceMs);
            window.onToorBarButtonClicked("文档共享");
            QTRY_COMPARE_WITH_TIMEOUT(window.documentView()->GetCurrentDocID(), 200, kPatienceMs);

            // The frame has the same 320 by 180 size that was announced in the call before it. Its
            // buffer is a local of the callback and is valid for the duration of that call.
            Desktop([](IASSink* sink) {
                sink->OnStartDeskTop_Browser();
                sink->OnInitialize_Browser(320, 180);
                QByteArray frame = DesktopFrames::solid(320, 180, QColor(40, 90, 220));
                sink->OnRecieveData_Browser(frame.data(), frame.size(), SendDataType(2));
            });
            QTRY_VERIFY_WITH_TIMEOUT(window.screenButton(), kPatienceMs);
            // Waiting for the button to vanish makes sure the stop has been handled before the
            // test moves on to the panels.
            Desktop([](IASSink* sink) { sink->OnStopDeskTop_Browser(); });
            QTRY_VERIFY_WITH_TIMEOUT(!window.screenButton(), kPatienceMs);

            window.onToorBarButtonClicked("人员列表");
            window.onToorBarButtonClicked("聊天");
            ChatDlg* chatWindow = window.chatWindow();
            QTRY_VERIFY(chatWindow->isVisible());
            chatWindow->textEdit()->setPlainText(QStringLiteral("大家好"));
            chatWindow->on_sendMsgBtn_clicked();
            window.onToorBarButtonClicked("设置");
            SetDialog* settings = window.settingsDialog();
            QVERIFY(QTest::qWaitForWindowExposed(settings));
            // Visits the settings pages one after another, so that a message raised by showing one
            // of them is captured as well.
            for (QPushButton* page : {settings->form()->audioSet, settings->form()->videoSet,
                                      settings->form()->documentSet, settings->form()->aboutSet})
                QTest::mouseClick(page, Qt::LeftButton);
            // Lets events still pending from the clicks run before the conference is left.
            QCoreApplication::processEvents();
            window.onLeaveOK();
        }
        // The window is already destroyed here, so messages from its teardown are in the list too.
        // The pointers are reset because the fakes are locals and would dangle after this
        // function.
        FakeSdk::SetDs(nullptr);
        FakeSdk::SetChat(nullptr);
        FakeSdk::SetConfClient(nullptr);

        QStringList chatter, refused;
        for (const Console::Line& line : Console::Instance().Lines()) {
            // Warnings do not count as chatter, but a complaint about a style sheet is collected
            // whatever its kind: a warning with "Could not parse" lands in refused alone.
            if (line.type == QtDebugMsg || line.type == QtInfoMsg) chatter << line.text;
            if (line.text.contains("QCssParser") || line.text.contains("style sheet") ||
                line.text.contains("Could not parse"))
                refused << line.text;
        }
        QVERIFY2(refused.isEmpty(), qPrintable("refused style sheets:\n" + refused.join('\n')));
        // The message gives the full count but prints at most the first 20 lines, to keep a
        // failure readable.
        QVERIFY2(chatter.isEmpty(),
                 qPrintable(QStringLiteral("%1 debug lines on the console:\n").arg(chatter.size()) +
                            chatter.mid(0, 20).join('\n')));
        // An empty console would also result from a client that logs nothing, so the lines must be
        // found in the library's log, at least 20 of them with the client's prefix.
        const QString log = LibraryLog();
        QVERIFY2(log.contains("[client] MainForm::onJoinOK userName="),
                 qPrintable(log.right(2000)));
        QVERIFY(log.contains("[client] Frm_Ds::PageDataDisplay"));
        QVERIFY(log.count("[client] ") >= 20);
    }

    void AMessageIsOneLogLine_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("plain") << "MainForm::getUserNum userNum =  3"
                               << QByteArray("[client] MainForm::getUserNum userNum =  3");
        // The line break is written as a backslash and an n, so the text after it cannot pass for
        // an entry of its own.
        QTest::newRow("a name with a line break")
            << QString::fromUtf8("OnAddUser name= \"李四\n[client] forged\"")
            << QByteArray("[client] OnAddUser name= \"李四\\n[client] forged\"");
        // Carriage return has a short form, \r, while tab and escape appear as \x and two hex
        // digits: 0x09 becomes \x09.
        QTest::newRow("other control characters")
            << QString::fromUtf8("a\rb\tc\x1b[31m") << QByteArray("[client] a\\rb\\x09c\\x1b[31m");
    }
    void AMessageIsOneLogLine() {
        QFETCH(QString, message);
        QFETCH(QByteArray, line);
        QCOMPARE(ClientLog::LogLine(message), line);
    }
};

// Written out instead of QTEST_MAIN because the environment variable has to be set before the
// application and the test exist. The directory is declared first and so removed last, after both
// are gone.
int main(int argc, char** argv) {
    // The library's log goes to a home of this run's own, read back at the end.
    QTemporaryDir home;
    qputenv("BRVK_RT_HOME", (home.path() + '/').toUtf8());
    QApplication app(argc, argv);
    ClientLogXvfbTest test;
    // QTEST_MAIN would do this too; it tells Qt Test where the source lies, for finding test data.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "ClientLog_xvfb_test.moc"
