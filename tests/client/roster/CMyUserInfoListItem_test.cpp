/*
 * Checks one row of the user list: the camera button, the speaker button and the name label with
 * its role tag. Each test builds a row through MakeRow, changes it through its setters or a click,
 * then reads the result back from the child widgets or a signal spy. Most tests are table driven,
 * so Qt Test runs the _data slot first and then the test body once for each line of the table.
 * Nothing is ever shown on screen, so visibility is read with isHidden, which reports an explicit
 * hide even while the parent is invisible.
 */
#include "client/roster/CMyUserInfoListItem.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTextDocument>
#include <QtTest>

#include "client/toolbar/CMyButton.h"

namespace {

// The row settings that vary between tests, in the order in which the row's constructor takes
// them, so a test can write them as one short braced list.
struct RowArgs {
    unsigned long channel;
    bool videoOpen;
    int audioState;
    bool ownRow;
};

// The user id is fixed at 7, which the signal checks rely on. Declare the parent widget before the
// row: locals are destroyed in reverse order, so the row goes first and is not left to a parent
// that is already gone.
std::unique_ptr<CMyUserInfoListItem> MakeRow(QWidget* parent, const RowArgs& a,
                                             const QString& name = "Ann", int role = 0) {
    return std::make_unique<CMyUserInfoListItem>(parent, nullptr, 7UL, name, role, a.channel,
                                                 a.videoOpen, a.audioState, a.ownRow);
}

// Both halves are sent, at the same point inside the button, so the button sees a complete click
// and not just a press.
void Click(CMyButton* button) {
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
}

}  // namespace

class CMyUserInfoListItemTest : public QObject {
    Q_OBJECT
private slots:
    void CameraStateIsTwiceOpenPlusReceive_data();
    void CameraStateIsTwiceOpenPlusReceive();
    void CameraClicksFollowOwnAndRemoteRules_data();
    void CameraClicksFollowOwnAndRemoteRules();
    void SpeakerFollowsTheAudioState_data();
    void SpeakerFollowsTheAudioState();
    void NameIsElidedInTheMiddleWithTheWholeNameAndTagAsToolTip();
    void RoleTagFollowsTheFirstRoleBit_data();
    void RoleTagFollowsTheFirstRoleBit();
    void NamesShowAsTypedNotAsMarkup_data();
    void NamesShowAsTypedNotAsMarkup();
};

void CMyUserInfoListItemTest::CameraStateIsTwiceOpenPlusReceive_data() {
    QTest::addColumn<unsigned long>("channel");
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("receive");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("state");
    // The state column is not compared on this line, because a hidden camera button has no state
    // worth checking.
    QTest::newRow("channel 0 hides") << 0UL << true << true << false << 0;
    QTest::newRow("closed, received") << 5UL << false << true << true << 1;
    // The state is 2 for an open camera plus 1 for receiving it, so open and received gives 3, and
    // open but not received gives 2.
    QTest::newRow("open, received") << 5UL << true << true << true << 3;
    QTest::newRow("closed, not received") << 5UL << false << false << true << 0;
    QTest::newRow("open, not received") << 5UL << true << false << true << 2;
}

void CMyUserInfoListItemTest::CameraStateIsTwiceOpenPlusReceive() {
    QFETCH(unsigned long, channel);
    QFETCH(bool, open);
    QFETCH(bool, receive);
    QFETCH(bool, shown);
    QFETCH(int, state);
    QWidget parent;
    auto row = MakeRow(&parent, {0, false, 0, false});
    // The row starts on channel 0, which means no camera, so its button starts hidden.
    QVERIFY(row->CameraButton()->isHidden());
    row->EnableVideoReceive(0, receive);  // channel 0: nothing
    // Receiving is on from the start, and a call for channel 0 must not change it. The lines with
    // receive false are the ones that prove this.
    QVERIFY(row->VideoReceived());
    // A row without a channel takes over the one given here. This has to come before
    // EnableVideoReceive, which is then called for that same channel.
    row->SetVideoState(channel, open);
    row->EnableVideoReceive(channel, receive);
    QCOMPARE(!row->CameraButton()->isHidden(), shown);
    if (shown) QCOMPARE(row->CameraButton()->GetState(), state);
}

void CMyUserInfoListItemTest::CameraClicksFollowOwnAndRemoteRules_data() {
    QTest::addColumn<bool>("ownRow");
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("receive");
    QTest::addColumn<int>("stateAfter");
    QTest::addColumn<bool>("reported");
    // Remote rows toggle receiving; the own row toggles its camera, whatever it receives.
    QTest::newRow("remote 0 -> 1") << false << false << false << 1 << true;
    QTest::newRow("remote 1 -> 0") << false << false << true << 0 << false;
    QTest::newRow("remote 2 -> 3") << false << true << false << 3 << true;
    QTest::newRow("remote 3 -> 2") << false << true << true << 2 << false;
    // The own row flips open and always ends up receiving, so 0 goes to 3, and 2 (open, not
    // received) goes to 1 (closed, received). The reported flag is the new open state here, but
    // the new receive state for remote rows.
    QTest::newRow("own 0 -> 3") << true << false << false << 3 << true;
    QTest::newRow("own 1 -> 3") << true << false << true << 3 << true;
    QTest::newRow("own 2 -> 1") << true << true << false << 1 << false;
    QTest::newRow("own 3 -> 1") << true << true << true << 1 << false;
}

void CMyUserInfoListItemTest::CameraClicksFollowOwnAndRemoteRules() {
    QFETCH(bool, ownRow);
    QFETCH(bool, open);
    QFETCH(bool, receive);
    QFETCH(int, stateAfter);
    QFETCH(bool, reported);
    QWidget parent;
    auto row = MakeRow(&parent, {9, open, 1, ownRow});
    row->EnableVideoReceive(9, receive);
    QSignalSpy changes(row.get(), &CMyUserInfoListItem::sgl_VideoStateChange);
    Click(row->CameraButton());
    QCOMPARE(row->CameraButton()->GetState(), stateAfter);
    // QCOMPARE leaves the test on a mismatch, so changes[0] below is read only when an entry
    // exists. Its arguments are the user id, the channel and the new flag.
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes[0][0].value<unsigned long>(), 7UL);
    QCOMPARE(changes[0][1].value<unsigned long>(), 9UL);
    QCOMPARE(changes[0][2].toBool(), reported);
    // The speaker's clicks are not the row's business.
    Click(row->SpeakerButton());
    QCOMPARE(changes.size(), 1);
}

void CMyUserInfoListItemTest::SpeakerFollowsTheAudioState_data() {
    QTest::addColumn<int>("audio");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("state");
    // The row starts with audio state 2, whose button state is 3. Audio 0 hides the button without
    // touching that state, so 3 is still expected.
    QTest::newRow("no device hides, state kept") << 0 << false << 3;
    QTest::newRow("closed device") << 1 << true << 1;
    QTest::newRow("open device") << 2 << true << 3;
    QTest::newRow("3 is stored and changes no button") << 3 << true << 3;
}

void CMyUserInfoListItemTest::SpeakerFollowsTheAudioState() {
    QFETCH(int, audio);
    QFETCH(bool, shown);
    QFETCH(int, state);
    QWidget parent;
    auto row = MakeRow(&parent, {0, false, 2, false});
    row->SetAudioState(audio);
    QCOMPARE(row->AudioState(), audio);
    QCOMPARE(!row->SpeakerButton()->isHidden(), shown);
    QCOMPARE(row->SpeakerButton()->GetState(), state);
    // Turning local audio off must end in audio state 1 and button state 1 from whichever value
    // the table line stored, including 0 and 3.
    row->SetLocalAudioState(false);
    QCOMPARE(row->AudioState(), 1);
    QCOMPARE(row->SpeakerButton()->GetState(), 1);
}

void CMyUserInfoListItemTest::NameIsElidedInTheMiddleWithTheWholeNameAndTagAsToolTip() {
    QWidget parent;
    // That makes 12 times 12 characters plus 3, 147 in all, far too wide for the label, so the
    // name has to be shortened.
    const QString name = QString("Bartholomew-").repeated(12) + "end";
    auto row = MakeRow(&parent, {0, false, 0, false}, name, 1);
    const QString shownText = row->NameLabel()->text();
    QVERIFY(shownText.endsWith(QString::fromUtf8("<font color=#50a1ff>(主持人)</font>")));
    // The tag is cut off first, because the 345 pixel limit applies to the name alone and the tag
    // must survive the shortening whole.
    const QString shownName = shownText.left(shownText.indexOf("<font"));
    QVERIFY(shownName.startsWith("Bartholomew"));
    QVERIFY(shownName.endsWith("end"));
    QVERIFY(shownName.contains(QChar(0x2026)));
    QVERIFY(row->fontMetrics().horizontalAdvance(shownName) <= 345);
    QCOMPARE(row->NameLabel()->toolTip(),
             name + QString::fromUtf8("<font color=#50a1ff>(主持人)</font>"));
    QCOMPARE(row->UserName(), name);
}

void CMyUserInfoListItemTest::RoleTagFollowsTheFirstRoleBit_data() {
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("text");
    const QString tag = QString::fromUtf8("Ann<font color=#50a1ff>(%1)</font>");
    // The lowest matching bit decides. 0x101 has bits 0 and 8 set and gives the host tag, 3 has
    // bits 0 and 1 and still gives just the host, and 8 matches no tag.
    QTest::newRow("host") << 0x101 << tag.arg(QString::fromUtf8("主持人"));
    QTest::newRow("bits 0 and 1: host only") << 3 << tag.arg(QString::fromUtf8("主持人"));
    QTest::newRow("presenter") << 2 << tag.arg(QString::fromUtf8("主讲人"));
    QTest::newRow("assistant") << 4 << tag.arg(QString::fromUtf8("助理"));
    QTest::newRow("attendee") << 8 << QString("Ann");
}

void CMyUserInfoListItemTest::RoleTagFollowsTheFirstRoleBit() {
    QFETCH(int, role);
    QFETCH(QString, text);
    QWidget parent;
    auto row = MakeRow(&parent, {0, false, 0, false});
    row->SetUserRole(role);
    // The name is short enough to be shown whole, so the label and the tool tip must carry the
    // same text.
    QCOMPARE(row->NameLabel()->text(), text);
    QCOMPARE(row->NameLabel()->toolTip(), text);
}

void CMyUserInfoListItemTest::NamesShowAsTypedNotAsMarkup_data() {
    QTest::addColumn<int>("role");
    QTest::newRow("host") << 1;
    QTest::newRow("attendee") << 0;
}

void CMyUserInfoListItemTest::NamesShowAsTypedNotAsMarkup() {
    QFETCH(int, role);
    QWidget parent;
    // The name is valid markup on purpose. Put into a rich text label unescaped, it would show a
    // bold x and try to load an image.
    const QString typed = "<b>x</b><img src=/tmp/a.png>";
    auto row = MakeRow(&parent, {0, false, 0, false}, typed, role);
    // What a reader sees is the rendered label and tool tip: the name exactly as typed.
    QTextDocument label;
    label.setHtml(row->NameLabel()->text());
    QVERIFY(label.toPlainText().startsWith(typed));
    QVERIFY(!row->NameLabel()->text().contains("<img"));
    // A tool tip guesses its format from its text. Without something that looks like markup, an
    // escaped name would be taken as plain text and show its entities literally, which matters for
    // the attendee, who has no tag.
    QVERIFY(Qt::mightBeRichText(row->NameLabel()->toolTip()));
    QTextDocument tip;
    tip.setHtml(row->NameLabel()->toolTip());
    QVERIFY(tip.toPlainText().startsWith(typed));
    QVERIFY(!row->NameLabel()->toolTip().contains("<img"));
    QCOMPARE(row->NameLabel()->textFormat(), Qt::RichText);
}

QTEST_MAIN(CMyUserInfoListItemTest)
#include "CMyUserInfoListItem_test.moc"
