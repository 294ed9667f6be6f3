/*
 * Feeds hand-made messages to a CChatView and reads the result back from its QTextDocument: texts,
 * formats, block states and positions. A message becomes a header paragraph followed by one
 * paragraph for each line of its text. The block's userState tells them apart: 0 and 1 for the
 * header and body of others, -1 for an own header, and the reserved bubble width for an own body.
 * A message is the user's own when its sender is the id that init gives the fake client. Tests
 * that read positions show the view and force a paint first, since the places of the bubbles are
 * settled by then.
 */
#include "client/chat/CChatView.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextLayout>
#include <QtTest>

#include "client/fakesdk/FakeConfClient.h"
#include "client/fakesdk/FakeSdk.h"

namespace {

// Read as a signed int this would be -2147483646, so an id that passed through int anywhere would
// no longer match its plain value in a wider type.
constexpr unsigned int kSelf = 0x80000002u;  // above 2^31: ids stay unsigned throughout
// Minute and second have one digit, so the expected 18:05:07 also proves the padding with zeros.
const QDateTime kAt(QDate(2026, 12, 31), QTime(18, 5, 7));

// Every message carries the same fixed time, which lets the tests compare whole headers and not
// just their beginnings.
CChatData* Message(unsigned int from, const QString& name, const QString& text, bool pub) {
    auto* data = new CChatData;
    data->personId = from;
    data->name = name;
    data->msg = text;
    data->isPub = pub ? 1 : 0;
    data->time = kAt;
    return data;
}

// The state is the block's userState, which Qt gives as -1 for a block where none was set.
struct Paragraph {
    QString text;
    int state;
};

QList<Paragraph> Paragraphs(const CChatView& view) {
    QList<Paragraph> paragraphs;
    for (QTextBlock b = view.document()->begin(); b.isValid(); b = b.next()) {
        paragraphs.append({b.text(), b.userState()});
    }
    return paragraphs;
}

// A picture is a fragment with an image format inside the paragraph. In the text it is just one
// replacement character, so the formats have to be searched.
bool HasImage(const QTextBlock& block) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        if (it.fragment().charFormat().isImageFormat()) return true;
    }
    return false;
}

}  // namespace

class CChatViewTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void HeadersNameSenderRecipientAndTime_data();
    void HeadersNameSenderRecipientAndTime();
    void ParagraphStatesMarkOwnAndOthersHeadersAndBodies();
    void PartsSplitAtTheMarkAndImgPartsBecomeTheImage_data();
    void PartsSplitAtTheMarkAndImgPartsBecomeTheImage();
    void OwnBubblesStandAtTheRightEdgeAndMoveLeftForTheScrollBar();
    void AnOwnMessageThatArrivedWhileHiddenFitsWhenShown();
    void EveryLineOfAWrappedMessageStartsInsideTheView_data();
    void EveryLineOfAWrappedMessageStartsInsideTheView();
    void ToStringGivesTwoLinesPerMessage();
    void AMegabyteMessageShows();

private:
    FakeConfClient m_client;
};

// The id is set before any view exists, as it decides which messages count as the user's own.
void CChatViewTest::init() {
    m_client.SetSelfId(kSelf);
    FakeSdk::SetConfClient(&m_client);
}

void CChatViewTest::cleanup() { FakeSdk::SetConfClient(nullptr); }

// Own or another's, public or private: the four rows are all the combinations. The recipient's
// name is expected only in the private message of one's own.
void CChatViewTest::HeadersNameSenderRecipientAndTime_data() {
    QTest::addColumn<unsigned int>("from");
    QTest::addColumn<bool>("pub");
    QTest::addColumn<QString>("header");
    QTest::newRow("public from another") << 7u << true << QString("Ann 18:05:07");
    QTest::newRow("public of my own") << kSelf << true << QString("Me 18:05:07");
    QTest::newRow("private to me") << 7u << false << QString::fromUtf8("(Ann对我说) 18:05:07");
    QTest::newRow("private of my own")
        << kSelf << false << QString::fromUtf8("我(对 Bob 说) 18:05:07");
}

void CChatViewTest::HeadersNameSenderRecipientAndTime() {
    QFETCH(unsigned int, from);
    QFETCH(bool, pub);
    QFETCH(QString, header);
    CChatView view(nullptr);
    // Set for all four rows, so the three headers without Bob prove that the name is left out
    // there.
    view.setToChatName("Bob");
    view.addMsg(Message(from, from == kSelf ? "Me" : "Ann", "hello", pub));
    const QList<Paragraph> paragraphs = Paragraphs(view);
    QCOMPARE(paragraphs.size(), 2);
    QCOMPARE(paragraphs[0].text, header);
    QCOMPARE(paragraphs[1].text, QString("hello"));
}

void CChatViewTest::ParagraphStatesMarkOwnAndOthersHeadersAndBodies() {
    CChatView view(nullptr);
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setToChatName("Bob");
    // This message fills paragraphs 0 to 2, a header and two lines, and the next one fills 3 to 5.
    view.addMsg(Message(7, "Ann", "one\ntwo", false));
    view.addMsg(Message(kSelf, "Me", "short\na much longer second line", false));
    const QList<Paragraph> p = Paragraphs(view);
    QCOMPARE(p.size(), 6);
    QCOMPARE(p[0].state, 0);
    QCOMPARE(p[1].state, 1);
    QCOMPARE(p[2].state, 1);
    QCOMPARE(p[3].state, -1);
    // Both lines of the own message reserve the width of the wider one.
    const int u = p[4].state;
    QCOMPARE(p[5].state, u);
    QTextBlock longer = view.document()->lastBlock();
    // The widest line plus 5, cut to a whole number, plus 5 again: a line of 150.6 pixels gives
    // 155 and then 160.
    QCOMPARE(u, static_cast<int>(longer.layout()->maximumWidth() + 5) + 5);
    // Proves that the shorter line did not get a width of its own, which would have been smaller.
    QVERIFY(u > static_cast<int>(longer.previous().layout()->maximumWidth() + 10));
    // Bodies keep the left margin of 20, own headers stand right with a margin of 5.
    QCOMPARE(longer.blockFormat().leftMargin(), 20.0);
    // Alignment is a set of flags that may hold a vertical part too, so only the right-hand bit is
    // compared.
    QCOMPARE(view.document()->findBlockByNumber(3).blockFormat().alignment() & Qt::AlignRight,
             Qt::AlignRight);
    QCOMPARE(view.document()->findBlockByNumber(3).blockFormat().rightMargin(), 5.0);
    QCOMPARE(view.document()->findBlockByNumber(0).blockFormat().leftMargin(), 5.0);
}

// The mark #$ cuts a message into parts and is not shown itself. A part that begins with "img" in
// small letters is replaced as a whole by the image; the last two rows show that "ima" and
// capitals are not enough.
void CChatViewTest::PartsSplitAtTheMarkAndImgPartsBecomeTheImage_data() {
    QTest::addColumn<QString>("msg");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("images");
    QTest::newRow("two words joined") << "left#$right"
                                      << "leftright" << 0;
    QTest::newRow("the mark alone") << "#$"
                                    << "" << 0;
    // The parts are "see ", "imgwhatever" and " here". The middle one becomes a single replacement
    // character, so 10 characters are left: 4, 1 and 5.
    QTest::newRow("img and anything")
        << "see #$imgwhatever#$ here"
        << QString("see ") + QChar(QChar::ObjectReplacementCharacter) + " here" << 1;
    QTest::newRow("ima and a letter is text") << "imax"
                                              << "imax" << 0;
    QTest::newRow("IMG is text") << "IMG"
                                 << "IMG" << 0;
}

void CChatViewTest::PartsSplitAtTheMarkAndImgPartsBecomeTheImage() {
    QFETCH(QString, msg);
    QFETCH(QString, shown);
    QFETCH(int, images);
    CChatView view(nullptr);
    view.addMsg(Message(7, "Ann", msg, true));
    QTextBlock body = view.document()->lastBlock();
    QCOMPARE(body.text(), shown);
    QCOMPARE(HasImage(body) ? 1 : 0, images);
    // Holds for the row with the mark alone as well: its body is empty but still has a paragraph.
    QCOMPARE(view.document()->blockCount(), 2);
    if (images) {
        // The format would be there even if the picture could not be found, so the resource itself
        // has to load.
        const QVariant image =
            view.document()->resource(QTextDocument::ImageResource, QUrl(":/images/audio.png"));
        QVERIFY(!image.value<QImage>().isNull());
    }
}

void CChatViewTest::OwnBubblesStandAtTheRightEdgeAndMoveLeftForTheScrollBar() {
    CChatView view(nullptr);
    view.resize(420, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.addMsg(Message(kSelf, "Me", "first line\nsecond line", true));
    // Forces a paint at once, so that the positions read below are those of the drawn view.
    view.viewport()->repaint();
    QTextBlock own = view.document()->lastBlock();
    const int u = own.userState();
    QVERIFY(!view.verticalScrollBar()->isVisible());
    // With a view 420 wide and a reserved width of 100 the bubble starts at 420 - 25 - 100 = 295.
    // Both lines start there because they share one reserved width.
    QCOMPARE(own.layout()->position().x(), qreal(view.width() - 25 - u));
    QCOMPARE(own.previous().layout()->position().x(), qreal(view.width() - 25 - u));
    // Others' bodies stay where the document put them.
    view.addMsg(Message(7, "Ann", "theirs", true));
    view.viewport()->repaint();
    QCOMPARE(view.document()->lastBlock().layout()->position().x(),
             view.document()->documentMargin());

    // Thirty messages of two paragraphs each are more than a view 300 pixels high can show, so the
    // scroll bar has to appear.
    for (int i = 0; i < 30; ++i) view.addMsg(Message(7, "Ann", "filler", true));
    view.addMsg(Message(kSelf, "Me", "mine again", true));
    QTRY_VERIFY(view.verticalScrollBar()->isVisible());
    view.viewport()->repaint();
    QTextBlock last = view.document()->lastBlock();
    // The scroll bar costs another 15 pixels: a bubble that started at 295 now starts at 280.
    QCOMPARE(last.layout()->position().x(), qreal(view.width() - 25 - last.userState() - 15));
}

void CChatViewTest::AnOwnMessageThatArrivedWhileHiddenFitsWhenShown() {
    CChatView view(nullptr);
    view.resize(420, 300);
    // Added before the first show, when the view has not been laid out on screen yet.
    view.addMsg(Message(kSelf, "Me", "sent while the window was in the background", false));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.viewport()->repaint();
    QTextBlock own = view.document()->lastBlock();
    QTextLayout* layout = own.layout();
    // The right edge of the text is the block's position plus its left margin plus its widest
    // line: 200 + 20 + 180 would end at 400.
    const qreal textRight =
        layout->position().x() + own.blockFormat().leftMargin() + layout->maximumWidth();
    // A layout without lines has no width and would pass the next check without proving anything.
    QVERIFY2(layout->maximumWidth() > 100, qPrintable(QString::number(layout->maximumWidth())));
    QVERIFY2(textRight <= view.viewport()->width(),
             qPrintable(QString("%1 > %2").arg(textRight).arg(view.viewport()->width())));
}

void CChatViewTest::EveryLineOfAWrappedMessageStartsInsideTheView_data() {
    QTest::addColumn<unsigned int>("from");
    QTest::newRow("own") << kSelf;
    QTest::newRow("another's") << 7u;
}

void CChatViewTest::EveryLineOfAWrappedMessageStartsInsideTheView() {
    QFETCH(unsigned int, from);
    CChatView view(nullptr);
    view.resize(320, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Eight characters twelve times make 96, too many for one line of a view 320 wide. The check
    // for more than two lines makes sure that continuation lines are tested too.
    view.addMsg(Message(from, "Me", QString::fromUtf8("一段很长的消息，").repeated(12), true));
    view.viewport()->repaint();
    QTextBlock body = view.document()->lastBlock();
    QTextLayout* layout = body.layout();
    QVERIFY(layout->lineCount() > 2);
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        // A line's x is relative to its layout, so the two are added. The natural width covers the
        // text itself, not the room the line was given.
        const qreal left = layout->position().x() + line.x();
        const qreal right = left + line.naturalTextWidth();
        QVERIFY2(left >= 0 && right <= view.viewport()->width(),
                 qPrintable(QString("line %1: %2..%3 of %4")
                                .arg(i)
                                .arg(left)
                                .arg(right)
                                .arg(view.viewport()->width())));
    }
}

// The plain text has a line with name, date and time, then the message as it was sent, with the
// mark #$ still in it. Private messages get the same plain header, and a view without messages
// gives an empty string.
void CChatViewTest::ToStringGivesTwoLinesPerMessage() {
    CChatView view(nullptr);
    QCOMPARE(view.toString(), QString());
    view.addMsg(Message(7, "Ann", "a#$b", true));
    view.addMsg(Message(kSelf, "Me", "reply", false));
    QCOMPARE(view.toString(),
             QString("Ann 2026-12-31 18:05:07\na#$b\nMe 2026-12-31 18:05:07\nreply\n"));
}

void CChatViewTest::AMegabyteMessageShows() {
    CChatView view(nullptr);
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // 1048576 / 5 is 209715 whole words, which makes 1048575 characters.
    const QString text = QString("word ").repeated((1 << 20) / 5);
    view.addMsg(Message(kSelf, "Me", text, true));
    view.addMsg(Message(7, "Ann", text, true));
    QVERIFY(!view.grab().isNull());
    // A block's length counts its paragraph separator, hence one more than the text.
    QCOMPARE(view.document()->lastBlock().length(), text.size() + 1);
    // Paragraph 1 is the own body. Its state lies above the 1 that marks others' bodies, so a
    // width was reserved for it even at this size.
    QVERIFY(view.document()->findBlockByNumber(1).userState() > 1);
}

QTEST_MAIN(CChatViewTest)
#include "CChatView_test.moc"
