/*
 * Drives a ChatDlg between two fakes: what the user sends is read back from FakeChat, and what
 * others send enters through Chatsinkimpl on another thread and reaches the views by way of the
 * event loop. The combo box, the user list and the chat views run in parallel, with index 0 for
 * everyone and one further index for each participant. init opens the settings and installs the
 * fakes before a test makes its dialog, so a dialog finds its user name, its own id and its chat
 * in place.
 */
#include "client/chat/ChatDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>

#include "client/chat/CChatView.h"
#include "client/chat/CTextEdit.h"
#include "client/chat/Chatsinkimpl.h"
#include "client/fakesdk/FakeChat.h"
#include "client/fakesdk/FakeConfClient.h"
#include "client/fakesdk/FakeSdk.h"
#include "client/support/LibraryText.h"
#include "client/support/OnOtherThread.h"
#include "client/support/TempSettingsFolder.h"

namespace {

constexpr unsigned int kSelf = 1;
// Above 2^31, so an id squeezed through a signed int would turn negative; it is compared again on
// the way out.
constexpr unsigned int kHighId = 0x80000001u;

// The texts of a conversation's body paragraphs, in order.
QStringList Bodies(const CChatView* view) {
    // Bodies are the paragraphs with a positive state: 1 for others, a bubble width for one's own.
    // Headers have 0 or -1 and drop out, and a message of two lines gives two entries.
    QStringList bodies;
    for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next()) {
        if (b.userState() > 0) bodies.append(b.text());
    }
    return bodies;
}

QStringList ComboTexts(const ChatDlg& chat) {
    QStringList texts;
    for (int i = 0; i < chat.form().userComList->count(); ++i) {
        texts.append(chat.form().userComList->itemText(i));
    }
    return texts;
}

// Gives the index of the one view that is not hidden, -1 if there is none and -2 if there are
// several. It asks isHidden() and not isVisible(), because many tests never show the dialog, and
// then no child counts as visible.
int VisibleView(const ChatDlg& chat) {
    int visible = -1;
    for (int i = 0; i < chat.chatViews().size(); ++i) {
        if (!chat.chatViews()[i]->isHidden()) {
            if (visible != -1) return -2;  // more than one
            visible = i;
        }
    }
    return visible;
}

// A message as the library's main thread delivers it to the sink.
void Deliver(Chatsinkimpl& sink, unsigned int from, const QString& name, const QString& text,
             bool pub) {
    // The byte arrays live only inside this call, while the tests look at the views later on their
    // own thread. The sizes passed are bytes, not characters.
    OnOtherThread([&] {
        const QByteArray n = LibraryText(name);
        const QByteArray t = LibraryText(text);
        sink.OnReceiveData(from, n.constData(), n.size(), t.constData(), t.size(), pub);
    });
}

}  // namespace

class ChatDlgTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void EveryoneAndOneParticipantGetTheirIdsFlagsAndViews();
    void TheNameGoesAsUtf16WithItsByteLengthAndTwoZeroBytes();
    void ReturnSendsShiftReturnBreaksTheLineAndAnEmptyBoxSendsNothing();
    void TheBoxHoldsWhatOneMessageCarriesAndNoCharacterIsHalved();
    void AMessageNotSentIsSaidSoAndStaysInTheBox_data();
    void AMessageNotSentIsSaidSoAndStaysInTheBox();
    void BackgroundMessagesAreCountedAndActivationResetsTheCount();
    void PrivateMessagesLandInTheSendersViewWhateverIsShown();
    void RosterChangesFollowTheComboAndTheViews();
    void LeavingKeepsOnlyEveryoneWithItsHistory();
    void SavingWritesTheShownConversation();

private:
    // Made anew for each test, unlike the two fakes, which live as long as the test object and
    // have to be reset.
    std::unique_ptr<TempSettingsFolder> m_settings;
    FakeConfClient m_client;
    FakeChat m_chat;
};

void ChatDlgTest::init() {
    m_settings = std::make_unique<TempSettingsFolder>();
    m_settings->Open()->configMap["username"] = "Alice";
    m_client.SetSelfId(kSelf);
    FakeSdk::SetConfClient(&m_client);
    FakeSdk::SetChat(&m_chat);
    // The fake lives on from test to test, so messages recorded by the one before are dropped
    // here; otherwise the counts of sent messages would be wrong.
    m_chat.Clear();
}

// A test's dialog is a local object and already gone when this runs, so nothing still uses the
// settings when they are released.
void ChatDlgTest::cleanup() {
    FakeSdk::SetConfClient(nullptr);
    FakeSdk::SetChat(nullptr);
    m_settings.reset();
}

void ChatDlgTest::EveryoneAndOneParticipantGetTheirIdsFlagsAndViews() {
    ChatDlg chat;
    chat.OnAddUser(kSelf, "me", 0);  // never an entry of its own
    chat.OnAddUser(7, "Bob", 0);
    chat.OnAddUser(kHighId, "Carol", 1);
    QCOMPARE(ComboTexts(chat), (QStringList{QString::fromUtf8("所有人"), "Bob", "Carol"}));
    QCOMPARE(VisibleView(chat), 0);

    chat.textEdit()->setPlainText("to all");
    chat.on_sendMsgBtn_clicked();
    // Index 2 is Carol, as index 0 is everyone and the user's own id got no entry.
    chat.form().userComList->setCurrentIndex(2);
    QCOMPARE(VisibleView(chat), 2);
    chat.textEdit()->setPlainText("to Carol");
    chat.on_sendMsgBtn_clicked();

    const std::vector<FakeChatMessage> sent = m_chat.Sent();
    QCOMPARE(sent.size(), size_t(2));
    // A public message goes out with recipient 0 and the flag set, a private one with the
    // participant's id and the flag clear.
    QCOMPARE(sent[0].recipient, 0u);
    QCOMPARE(sent[0].toAll, true);
    QCOMPARE(sent[1].recipient, kHighId);
    QCOMPARE(sent[1].toAll, false);
    QCOMPARE(Bodies(chat.chatViews()[0]), QStringList{"to all"});
    // Bob's view stays empty, which shows that a private message does not spread to the other
    // conversations.
    QCOMPARE(Bodies(chat.chatViews()[1]), QStringList{});
    QCOMPARE(Bodies(chat.chatViews()[2]), QStringList{"to Carol"});
    // Carol's conversation names her in the header of what the user sent her.
    QVERIFY(chat.chatViews()[2]->document()->begin().text().startsWith(
        QString::fromUtf8("我(对 Carol 说) ")));
    QVERIFY(chat.textEdit()->toPlainText().isEmpty());
}

void ChatDlgTest::TheNameGoesAsUtf16WithItsByteLengthAndTwoZeroBytes() {
    ChatDlg chat;
    chat.textEdit()->setPlainText(QString::fromUtf8("你好"));
    chat.on_sendMsgBtn_clicked();
    const std::vector<FakeChatMessage> sent = m_chat.Sent();
    QCOMPARE(sent.size(), size_t(1));
    // "Alice" has 5 units of 2 bytes, which makes 10; the two zero bytes that follow are not
    // counted in the length.
    QCOMPARE(sent[0].nameLength, 10);
    // The length of 12 is given explicitly because the string would otherwise end at its first
    // zero byte.
    QCOMPARE(sent[0].name, std::string("A\0l\0i\0c\0e\0\0\0", 12));
    QCOMPARE(sent[0].textLength, 4);
    // Low byte first: U+4F60 goes as 60 4F and U+597D as 7D 59, followed by the two zero bytes.
    QCOMPARE(sent[0].text, std::string("\x60\x4f\x7d\x59\0\0", 6));
}

void ChatDlgTest::ReturnSendsShiftReturnBreaksTheLineAndAnEmptyBoxSendsNothing() {
    ChatDlg chat;
    chat.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chat));
    CTextEdit* edit = chat.textEdit();
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(m_chat.Sent().size(), size_t(0));
    QCOMPARE(Bodies(chat.chatViews()[0]), QStringList{});

    QTest::keyClicks(edit, "one");
    QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(edit, "two");
    QCOMPARE(edit->toPlainText(), QString("one\ntwo"));
    QCOMPARE(m_chat.Sent().size(), size_t(0));
    // The Enter key of the number pad has its own key code and is expected to send just as Return
    // does.
    QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(m_chat.Sent().size(), size_t(1));
    // One message was sent, but its line break makes two body paragraphs.
    QCOMPARE(Bodies(chat.chatViews()[0]), (QStringList{"one", "two"}));
    QVERIFY(edit->toPlainText().isEmpty());

    // Blanks and line breaks alone still go.
    QTest::keyClicks(edit, " ");
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(m_chat.Sent().size(), size_t(2));
}

void ChatDlgTest::TheBoxHoldsWhatOneMessageCarriesAndNoCharacterIsHalved() {
    // 0x7FFE is 32766 bytes, and at two bytes a unit that is 16383 units.
    const int most = 16383;  // the chat PDU's string takes at most 0x7FFE bytes
    ChatDlg chat;
    chat.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chat));
    CTextEdit* edit = chat.textEdit();
    QCOMPARE(edit->maxLength(), most);

    edit->setPlainText(QString(most + 1, 'x'));
    QCOMPARE(edit->toPlainText().size(), most);
    // Typed into a full box: the key is left out, what was there stays.
    edit->setPlainText(QString("ab") + QString(most - 2, 'x'));
    // The caret goes between "a" and "b". If the key were taken and the end cut off instead, the
    // text would begin with "aZb".
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(1);
    edit->setTextCursor(cursor);
    QTest::keyClicks(edit, "Z");
    QCOMPARE(edit->toPlainText().left(3), QString("abx"));
    QCOMPARE(edit->toPlainText().size(), most);
    // Pasted in the middle: only what fits of the paste goes in, and a character outside the
    // basic plane goes whole or not at all.
    const QString smile = QString(QChar(0xD83D)) + QChar(0xDE00);  // U+1F600, two units
    // Leaves room for exactly three units.
    edit->setPlainText(QString(most - 3, 'x'));
    cursor = edit->textCursor();
    cursor.setPosition(10);
    edit->setTextCursor(cursor);
    // The paste has 1 + 2 + 2 = 5 units. "y" and the first smile fill the three free places, and
    // the second smile stays out.
    edit->insertPlainText(QString("y") + smile + smile);
    const QString text = edit->toPlainText();
    QCOMPARE(text.size(), most - 3 + 3);
    QCOMPARE(text.mid(10, 3), QString("y") + smile);
    // The text behind the caret is untouched: 16380 units less the 10 before it are 16370, which
    // is most - 13.
    QCOMPARE(text.mid(13), QString(most - 13, 'x'));

    // The longest message goes out whole.
    edit->setPlainText(QString(most + 10, 'm'));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(m_chat.Sent().size(), size_t(1));
    // The box cuts the ten units too many, so 16383 units go out as 32766 bytes.
    QCOMPARE(m_chat.Sent()[0].textLength, 2 * most);
    QCOMPARE(Bodies(chat.chatViews()[0]), QStringList{QString(most, 'm')});
}

// Two ways to fail: the chat is there and answers with an error, or there is no chat to ask. In
// the second row the result plays no part.
void ChatDlgTest::AMessageNotSentIsSaidSoAndStaysInTheBox_data() {
    QTest::addColumn<bool>("withChat");
    QTest::addColumn<int>("result");
    QTest::newRow("refused by the chat") << true << 10001;
    QTest::newRow("no chat at all") << false << 0;
}

void ChatDlgTest::AMessageNotSentIsSaidSoAndStaysInTheBox() {
    QFETCH(bool, withChat);
    QFETCH(int, result);
    m_chat.SetResult(result);
    // Taken away before the dialog is made, so it never sees a chat until one is put back below.
    if (!withChat) FakeSdk::SetChat(nullptr);
    ChatDlg chat;
    chat.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chat));
    CTextEdit* edit = chat.textEdit();
    QTest::keyClicks(edit, "lost?");
    QTest::keyClick(edit, Qt::Key_Return);
    const CChatView* view = chat.chatViews()[0];
    QCOMPARE(Bodies(view), QStringList{});  // nothing shown as sent
    QVERIFY(view->toString().isEmpty());
    // The notice can be read in the view, yet it is neither a body paragraph nor part of the
    // conversation's plain text, so it would not be saved with it.
    QVERIFY2(view->toPlainText().contains(QString::fromUtf8("消息未能发出")),
             qPrintable(view->toPlainText()));
    QCOMPARE(edit->toPlainText(), QString("lost?"));

    // Once the chat takes it, it is shown and the box empties.
    m_chat.SetResult(0);
    // The text is still in the box, so pressing Return again is all it takes to send it.
    FakeSdk::SetChat(&m_chat);
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(Bodies(view), QStringList{"lost?"});
    QVERIFY(edit->toPlainText().isEmpty());
}

void ChatDlgTest::BackgroundMessagesAreCountedAndActivationResetsTheCount() {
    ChatDlg chat;
    Chatsinkimpl sink;
    sink.setChatDlg(&chat);
    QSignalSpy unread(&chat, &ChatDlg::sgl_showUnreadMsg);
    chat.show();
    // A second window takes the activation away, since messages count as unread only while the
    // chat is not the active window.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!chat.isActiveWindow());
    // Showing and activating windows may already have sent counts, so the spy starts afresh and
    // its first two entries belong to the two messages below.
    unread.clear();

    Deliver(sink, 7, "Bob", "first", true);
    Deliver(sink, 7, "Bob", "second", true);
    // The messages come from another thread and are taken in by the event loop, so the test has to
    // wait for them.
    QTRY_COMPARE(unread.size(), 2);
    QCOMPARE(unread[0][0].toInt(), 1);
    QCOMPARE(unread[1][0].toInt(), 2);
    QCOMPARE(Bodies(chat.chatViews()[0]), (QStringList{"first", "second"}));

    chat.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&chat));
    // Becoming active sends a count of 0 by itself, without any new message.
    QTRY_COMPARE(unread.last()[0].toInt(), 0);
    QCOMPARE(chat.unreadCount(), 0);
    // While active nothing counts up.
    Deliver(sink, 7, "Bob", "third", true);
    // Waits for the message itself, because no rise in the count is expected that could be waited
    // for.
    QTRY_COMPARE(Bodies(chat.chatViews()[0]).size(), 3);
    QCOMPARE(unread.last()[0].toInt(), 0);
}

void ChatDlgTest::PrivateMessagesLandInTheSendersViewWhateverIsShown() {
    ChatDlg chat;
    Chatsinkimpl sink;
    sink.setChatDlg(&chat);
    chat.OnAddUser(7, "Bob", 0);
    chat.OnAddUser(kHighId, "Carol", 0);
    chat.form().userComList->setCurrentIndex(1);
    Deliver(sink, kHighId, "Carol", "psst", false);
    // An id without an entry in the list: its private message has no view to go to and appears in
    // none.
    Deliver(sink, 99, "Stranger", "dropped", false);
    Deliver(sink, 7, "Bob", "hi", false);
    // Bob's message was delivered last, so once it is there the two before it have been dealt
    // with, and the checks on the other views mean something.
    QTRY_COMPARE(Bodies(chat.chatViews()[1]), QStringList{"hi"});
    QCOMPARE(Bodies(chat.chatViews()[2]), QStringList{"psst"});
    QCOMPARE(Bodies(chat.chatViews()[0]), QStringList{});
    QCOMPARE(VisibleView(chat), 1);
    // The expected text has exactly 10 characters, so the header is compared up to the time, which
    // is not known.
    QCOMPARE(chat.chatViews()[2]->document()->begin().text().left(10),
             QString::fromUtf8("(Carol对我说)").left(10));
}

void ChatDlgTest::RosterChangesFollowTheComboAndTheViews() {
    ChatDlg chat;
    chat.OnAddUser(7, "Bob", 0);
    chat.OnAddUser(8, "Dave", 0);
    chat.form().userComList->setCurrentIndex(1);
    chat.textEdit()->setPlainText("before");
    chat.on_sendMsgBtn_clicked();

    // Changes the name in the combo box and the user list, while the view of that conversation
    // stays as it is.
    chat.OnModifyUser(7, "Robert", 2);
    QCOMPARE(ComboTexts(chat)[1], QString("Robert"));
    QCOMPARE(chat.users()[1].username, QString("Robert"));
    chat.textEdit()->setPlainText("after");
    chat.on_sendMsgBtn_clicked();
    // Headers keep the name the conversation was made with.
    QTextDocument* doc = chat.chatViews()[1]->document();
    // Paragraph 2 is the header of the second message, sent after the renaming: each message takes
    // one header and one body here.
    QVERIFY(doc->findBlockByNumber(2).text().startsWith(QString::fromUtf8("我(对 Bob 说) ")));

    // 11 characters ten times and one more make 111. The combo box shows the name cut with an
    // ellipsis, while the view keeps it whole.
    const QString longName = QString("Maximilian-").repeated(10) + "Z";
    chat.OnAddUser(9, longName, 0);
    QVERIFY(ComboTexts(chat)[3].contains(QChar(0x2026)));
    QCOMPARE(chat.chatViews()[3]->toChatName(), longName);

    // Removes the conversation on show. Whichever entry the combo box moves to, its view has to be
    // the one visible.
    chat.OnRemoveUser(7, "Robert", 2);
    QCOMPARE(ComboTexts(chat).size(), 3);
    QCOMPARE(chat.users().size(), 3);
    QCOMPARE(chat.chatViews().size(), 3);
    QCOMPARE(VisibleView(chat), chat.form().userComList->currentIndex());
    // An id that is not in the list changes nothing.
    chat.OnRemoveUser(42, "nobody", 0);
    QCOMPARE(chat.users().size(), 3);

    chat.form().userComList->setCurrentIndex(1);
    // The dialog was not shown until now, so this proves that it opens even for an unknown id,
    // with the selection left alone.
    chat.on_doubleClickShowDlg(42);
    QVERIFY(chat.isVisible());
    QCOMPARE(chat.form().userComList->currentIndex(), 1);
    QCOMPARE(VisibleView(chat), 1);
    // User 9 moved from index 3 to 2 when Bob left, so the entry has to be found by id.
    chat.on_doubleClickShowDlg(9);
    QCOMPARE(chat.form().userComList->currentIndex(), 2);
    QCOMPARE(VisibleView(chat), 2);
}

void ChatDlgTest::LeavingKeepsOnlyEveryoneWithItsHistory() {
    ChatDlg chat;
    chat.OnAddUser(7, "Bob", 0);
    chat.OnAddUser(8, "Dave", 0);
    chat.textEdit()->setPlainText("kept");
    chat.on_sendMsgBtn_clicked();
    // The last participant is on show when the conference is left, so the view that disappears is
    // the visible one and everyone's has to take its place.
    chat.form().userComList->setCurrentIndex(2);
    chat.cleanUp();
    QCOMPARE(ComboTexts(chat), QStringList{QString::fromUtf8("所有人")});
    QCOMPARE(chat.users().size(), 1);
    QCOMPARE(chat.chatViews().size(), 1);
    QCOMPARE(Bodies(chat.chatViews()[0]), QStringList{"kept"});
    QCOMPARE(VisibleView(chat), 0);
    // An id that was there before can join again and gets a new entry.
    chat.OnAddUser(7, "Bob", 0);
    QCOMPARE(chat.users().size(), 2);
}

void ChatDlgTest::SavingWritesTheShownConversation() {
    QTemporaryDir dir;
    const QString path = dir.filePath("saved.txt");
    ChatDlg chat;
    chat.show();
    chat.textEdit()->setPlainText("a#$b");
    chat.on_sendMsgBtn_clicked();
    chat.textEdit()->setPlainText("second");
    chat.on_sendMsgBtn_clicked();
    // Saving takes the conversation on show, so everyone's is selected first.
    chat.form().userComList->setCurrentIndex(0);
    chat.saveConversationTo(dir.filePath("missing/folder/x.txt"));  // cannot open: nothing
    QVERIFY(!QFile::exists(dir.filePath("missing/folder/x.txt")));
    chat.saveConversationTo(path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    // Each line ends with a line feed, so the split gives a fifth, empty piece behind the last
    // one.
    QCOMPARE(lines.size(), 5);  // four lines, each ended
    // The name is followed by the date; only the first two digits of the year are fixed, as the
    // time is that of the run.
    QVERIFY(lines[0].startsWith("Alice 20"));
    QCOMPARE(lines[1], QString("a#$b"));
    QVERIFY(lines[2].startsWith("Alice 20"));
    QCOMPARE(lines[3], QString("second"));
    QCOMPARE(lines[4], QString());
}

QTEST_MAIN(ChatDlgTest)
#include "ChatDlg_test.moc"
