/*
 * Fills the participant list, the chat window and the roll call dialog with sample content over
 * the fake library, waits until each is on screen and saves a picture of it. The few checks only
 * make sure that the content has arrived before the picture is taken; how it looks is left to the
 * person viewing it. The fakes are installed before each test because the windows are built inside
 * the tests.
 */
#include <QListWidget>
#include <QtTest>

#include "client/chat/CChatView.h"
#include "client/chat/CTextEdit.h"
#include "client/chat/ChatDlg.h"
#include "client/chat/Chatsinkimpl.h"
#include "client/dialogs/CallResponsedlg.h"
#include "client/fakesdk/FakeChat.h"
#include "client/fakesdk/FakeConfClient.h"
#include "client/fakesdk/FakeSdk.h"
#include "client/roster/Frm_UserInfo.h"
#include "client/support/LibraryText.h"
#include "client/support/Screenshot.h"
#include "client/support/TempSettingsFolder.h"

// Pictures of the panels for a person to look at, in test-artifacts/.
class RosterScreensTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void ParticipantListWithFourGroups();
    void ChatWindowWithOwnAndOthersBubbles();
    void RollCallDialog();

private:
    // Both fakes outlive every window, since the windows are locals of the tests; cleanup
    // withdraws their addresses afterwards.
    FakeConfClient m_client;
    FakeChat m_chat;
};

void RosterScreensTest::init() {
    m_client.SetSelfId(1);
    FakeSdk::SetConfClient(&m_client);
    FakeSdk::SetChat(&m_chat);
}

void RosterScreensTest::cleanup() {
    FakeSdk::SetConfClient(nullptr);
    FakeSdk::SetChat(nullptr);
}

void RosterScreensTest::ParticipantListWithFourGroups() {
    Frm_UserInfo panel;
    // The local user, id 1 as set in init, arrives first but belongs among the attendees, below
    // the host, presenter and assistant.
    panel.OnAddUser(1, QString::fromUtf8("我自己"), 0);
    panel.OnAddUser(2, QString::fromUtf8("王主持"), 0x101);
    panel.OnAddUser(3, QString::fromUtf8("李主讲"), 2);
    panel.OnAddUser(4, QString::fromUtf8("赵助理"), 4);
    panel.OnAddUser(5, "Attendee with a rather long name that the row cuts in the middle", 0);
    // A name full of markup, so the picture shows how a row displays such text.
    panel.OnAddUser(6, "<b>x</b><img src=/etc/x.png>", 8);
    panel.OnAddNewVideo(2, 20);
    panel.OnSetVideoState(20, true);
    // User 3 gets a channel but no open report, so the picture holds both an open and a closed
    // camera.
    panel.OnAddNewVideo(3, 30);
    panel.OnSetAudioState(2, true, true);
    panel.OnSetAudioState(3, true, false);
    panel.OnSetAudioState(5, true, true);
    panel.SetMaxConferenceUserNum(50);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QCOMPARE(panel.ListWidget()->count(), 6);
    QVERIFY(SaveScreenshot(&panel, "participant_list"));
}

void RosterScreensTest::ChatWindowWithOwnAndOthersBubbles() {
    TempSettingsFolder settings;
    // The own name must be in the settings before the chat window is built and sends anything.
    settings.Open()->configMap["username"] = QString::fromUtf8("我");
    ChatDlg chat;
    chat.setWindowTitle(QString::fromUtf8("聊天"));
    Chatsinkimpl sink;
    sink.setChatDlg(&chat);
    chat.OnAddUser(2, QString::fromUtf8("王主持"), 1);
    chat.resize(524, 560);
    chat.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chat));
    // Delivers one message through the sink and waits until the view has grown. Without the wait a
    // message could land after the own one sent next and change the order. A timeout in
    // QTRY_VERIFY returns from the lambda only; the test goes on.
    auto deliver = [&](const QString& name, const QString& text) {
        const QByteArray n = LibraryText(name);
        const QByteArray t = LibraryText(text);
        const int before = chat.chatViews()[0]->document()->blockCount();
        sink.OnReceiveData(2, n.constData(), n.size(), t.constData(), t.size(), true);
        QTRY_VERIFY(chat.chatViews()[0]->document()->blockCount() > before);
    };
    deliver(QString::fromUtf8("王主持"), QString::fromUtf8("大家好，会议开始了。"));
    chat.textEdit()->setPlainText(
        QString::fromUtf8("收到，我这边声音清楚。\n第二行也在一个气泡里"));
    chat.on_sendMsgBtn_clicked();
    deliver(QString::fromUtf8("王主持"), "The first slide#$img#$ comes now.");
    chat.textEdit()->setPlainText("OK");
    chat.on_sendMsgBtn_clicked();
    // Four messages of two lines each, one of them with a line break of its own.
    QTRY_COMPARE(chat.chatViews()[0]->toString().count('\n'), 9);
    QVERIFY(SaveScreenshot(&chat, "chat_window"));
}

void RosterScreensTest::RollCallDialog() {
    CallResponsedlg dialog;
    // There is no show() here: the call itself has to bring the dialog up, or the wait below
    // fails.
    dialog.call_Response(true, 30, 2);
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(SaveScreenshot(&dialog, "roll_call"));
}

QTEST_MAIN(RosterScreensTest)
#include "RosterScreens_test.moc"
