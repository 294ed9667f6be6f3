/*
 * Drives the participant panel by calling its slots directly and checks the rows, the counter and
 * the signals it relays. The panel keeps data rows, found through FindDataItem, and visible rows
 * in the list widget that are brought back in line with them on a roster change; so several checks
 * read both, or add one more user to force a rebuild. Each test builds its own panel after init
 * has installed the fake client, whose self id marks the local user's row. Camera button states
 * add up two facts: 2 for an open camera plus 1 for a watched one.
 */
#include "client/roster/Frm_UserInfo.h"

#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QtTest>

#include "client/fakesdk/FakeConfClient.h"
#include "client/fakesdk/FakeSdk.h"
#include "client/roster/CMyUserInfoListItem.h"
#include "client/toolbar/CMyButton.h"

namespace {

// Handed to the fake client in init, so the row added under this id is treated as the local user's
// own.
constexpr unsigned long kSelf = 1;

// The user ids of the visible rows, top to bottom.
QList<unsigned long> Shown(Frm_UserInfo& panel) {
    QList<unsigned long> ids;
    for (int i = 0; i < panel.ListWidget()->count(); ++i) {
        auto* row = qobject_cast<CMyUserInfoListItem*>(
            panel.ListWidget()->itemWidget(panel.ListWidget()->item(i)));
        // An item without a row widget gives 0 instead of being skipped, so the list keeps its
        // length and the comparison fails at the right place.
        ids.append(row ? row->UserId() : 0);
    }
    return ids;
}

// Looks the row up again on each call. Tests should not hold the pointer across a roster change,
// since a rebuild may replace the widget. Returns null when the user has no item, which is the
// case for someone in no group.
CMyUserInfoListItem* VisibleRow(Frm_UserInfo& panel, unsigned long id) {
    QListWidgetItem* item = panel.FindItem(id);
    return item ? qobject_cast<CMyUserInfoListItem*>(panel.ListWidget()->itemWidget(item))
                : nullptr;
}

// Sends press and release to the button itself at (5, 5), so the test runs through the button's
// own mouse handling instead of calling a panel slot.
void Click(CMyButton* button) {
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
}

}  // namespace

class Frm_UserInfoTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and each data row, and so before any panel exists.
    void init();
    void cleanup();
    void RowsStandHostsPresentersAssistantsAttendeesInArrivalOrder();
    void RoleChangesMoveTheRowToTheEndOfItsNewGroup_data();
    void RoleChangesMoveTheRowToTheEndOfItsNewGroup();
    void CountShowsRowsAgainstTheMaximum();
    void AllVideoButtonAsksAndTheRowsShowWhatIsWatched();
    void ARemoteCameraShowsSendingAndWatchedAsReported();
    void CameraClicksAreRelayedAndOwnRowDoubleClickIsNot();
    void DeletingOneOfTwoChannelsHidesTheCamera();
    void DeviceReportsReachBothTheVisibleAndTheDataRow();

private:
    // Shared by all tests; FakeSdk holds only its address, which cleanup takes back.
    FakeConfClient m_client;
};

void Frm_UserInfoTest::init() {
    m_client.SetSelfId(kSelf);
    FakeSdk::SetConfClient(&m_client);
}

void Frm_UserInfoTest::cleanup() { FakeSdk::SetConfClient(nullptr); }

void Frm_UserInfoTest::RowsStandHostsPresentersAssistantsAttendeesInArrivalOrder() {
    Frm_UserInfo panel;
    // The roles are mixed on purpose: 0x101 and 1 both land among the hosts, 0 and 8 both among
    // the attendees, and the arrival order differs from the group order.
    panel.OnAddUser(10, "attendee A", 0);
    panel.OnAddUser(11, "host A", 0x101);
    panel.OnAddUser(12, "presenter", 2);
    panel.OnAddUser(13, "attendee B", 8);
    panel.OnAddUser(14, "host B", 1);
    panel.OnAddUser(15, "attendee C", 0);
    panel.OnAddUser(16, "class 3", 3);  // no group: no row, not counted
    // Hosts 11 and 14 come first, then presenter 12, then attendees 10, 13 and 15; within a group
    // the earlier arrival stands higher.
    QCOMPARE(Shown(panel), (QList<unsigned long>{11, 14, 12, 10, 13, 15}));
    // Each list item carries its user id as text under WhatsThisRole, so an item can be matched to
    // a user without its widget.
    QCOMPARE(panel.ListWidget()->item(0)->data(Qt::WhatsThisRole).toString(), QString("11"));
    QVERIFY(!panel.FindDataItem(16));
    // Seven users arrived but 16 has no row, hence 6. The maximum after the slash stays 0 until
    // SetMaxConferenceUserNum is called.
    QCOMPARE(panel.CountLabel()->text(), QString("<font color=#50a1ff>6</font>/0"));
    panel.OnRemoveUser(12, "presenter", 2);
    QCOMPARE(Shown(panel), (QList<unsigned long>{11, 14, 10, 13, 15}));
    // A rename of someone in no group rebuilds and changes nothing else.
    panel.OnModifyUser(16, "still none", 3);
    QCOMPARE(Shown(panel), (QList<unsigned long>{11, 14, 10, 13, 15}));
    panel.Cleanup();
    QCOMPARE(panel.ListWidget()->count(), 0);
    QCOMPARE(panel.CountLabel()->text(), QString("<font color=#50a1ff>0</font>/0"));
}

// Every case starts from the order 11, 14, 12, 20, 21 and changes one user. A changed role word
// moves the row to the end of its group even if the group stays the same: 11 going from 0x101 to 1
// drops behind host 14. An unchanged word leaves the row where it is.
void Frm_UserInfoTest::RoleChangesMoveTheRowToTheEndOfItsNewGroup_data() {
    QTest::addColumn<unsigned long>("id");
    QTest::addColumn<unsigned long>("role");
    QTest::addColumn<bool>("byRename");
    QTest::addColumn<QList<unsigned long>>("order");
    QTest::newRow("promoted attendee")
        << 20UL << 1UL << false << QList<unsigned long>{11, 14, 20, 12, 21};
    QTest::newRow("host's kind mark drops")
        << 11UL << 1UL << false << QList<unsigned long>{14, 11, 12, 20, 21};
    QTest::newRow("rename with a new role")
        << 21UL << 2UL << true << QList<unsigned long>{11, 14, 12, 21, 20};
    QTest::newRow("same word, no move")
        << 14UL << 1UL << false << QList<unsigned long>{11, 14, 12, 20, 21};
    QTest::newRow("no group: leaves the panel")
        << 12UL << 3UL << false << QList<unsigned long>{11, 14, 20, 21};
}

void Frm_UserInfoTest::RoleChangesMoveTheRowToTheEndOfItsNewGroup() {
    QFETCH(unsigned long, id);
    QFETCH(unsigned long, role);
    QFETCH(bool, byRename);
    QFETCH(QList<unsigned long>, order);
    Frm_UserInfo panel;
    panel.OnAddUser(11, "host A", 0x101);
    panel.OnAddUser(14, "host B", 1);
    panel.OnAddUser(12, "presenter", 2);
    panel.OnAddUser(20, "attendee A", 0);
    panel.OnAddUser(21, "attendee B", 0);
    // A role can change through either slot, and both must place the row by the same rule.
    if (byRename) {
        panel.OnModifyUser(id, "renamed", role);
    } else {
        panel.OnUserRoleUpdate(id, role);
    }
    QCOMPARE(Shown(panel), order);
    // The case with role 3 has no row left to look at, so only its order is checked.
    if (CMyUserInfoListItem* row = VisibleRow(panel, id)) {
        QCOMPARE(row->UserRole(), static_cast<int>(role));
        // Only the start is compared, so whatever the label shows after the name does not matter.
        if (byRename) QVERIFY(row->NameLabel()->text().startsWith("renamed"));
    }
}

void Frm_UserInfoTest::CountShowsRowsAgainstTheMaximum() {
    Frm_UserInfo panel;
    QSignalSpy sent(&panel, &Frm_UserInfo::sgl_OnSendUserNum);
    // Ids 2 to 6 make five rows; the local user is not among them.
    for (unsigned long id = 2; id < 7; ++id) panel.OnAddUser(id, "p", 0);
    QCOMPARE(panel.CountLabel()->text(), QString("<font color=#50a1ff>5</font>/0"));
    // The signal is sent as rows come in, so the last emission has to carry the final count.
    QCOMPARE(sent.last().at(0).toUInt(), 5u);
    panel.SetMaxConferenceUserNum(40);
    QCOMPARE(panel.CountLabel()->text(), QString("<font color=#50a1ff>5</font>/40"));
    // Read after the label has been rewritten with the new maximum, so the font must survive a
    // text change.
    QCOMPARE(panel.CountLabel()->font().pointSize(), 14);
}

void Frm_UserInfoTest::AllVideoButtonAsksAndTheRowsShowWhatIsWatched() {
    Frm_UserInfo panel;
    QSignalSpy relayed(&panel, &Frm_UserInfo::sgl_OnVideoStateChange);
    // One user for each situation: the own row, open and watched (2), closed and not watched (3),
    // without a channel (4), closed but watched (6).
    panel.OnAddUser(kSelf, "me", 0);
    panel.OnAddUser(2, "camera open", 0);
    panel.OnAddUser(3, "camera closed", 0);
    panel.OnAddUser(4, "no camera", 0);
    panel.OnAddUser(6, "closed but watched", 0);
    panel.OnAddNewVideo(kSelf, 100);
    panel.OnAddNewVideo(2, 200);
    panel.OnSetVideoState(200, true);
    panel.OnAddNewVideo(3, 300);
    panel.OnAddNewVideo(6, 600);
    panel.OnSetVideoWatched(200, true);
    panel.OnSetVideoWatched(600, true);
    // User 2 is open and watched, 2 + 1 = 3; user 6 is only watched, 0 + 1 = 1.
    QCOMPARE(VisibleRow(panel, 2)->CameraButton()->GetState(), 3);
    QCOMPARE(VisibleRow(panel, 6)->CameraButton()->GetState(), 1);
    QCOMPARE(panel.VideoButton()->text(), QString::fromUtf8("关闭所有视频"));

    // The button's text names what the next click will do, so closing all turns it into the offer
    // to open all.
    panel.on_btnVideo_clicked();
    QCOMPARE(panel.VideoButton()->text(), QString::fromUtf8("打开所有视频"));
    // The own row closes its camera; of the others every watched channel is asked to stop,
    // its camera open or not, and nothing changes on a row until the video area reports it.
    QCOMPARE(relayed.size(), 3);
    // Arguments are user id, channel and wanted state. Users 3 and 4 get no request: one is not
    // watched, the other has no channel. QVariant has no constructor for unsigned long, hence
    // fromValue.
    QCOMPARE(relayed[0],
             (QList<QVariant>{QVariant::fromValue(kSelf), QVariant::fromValue(100UL), false}));
    QCOMPARE(relayed[1],
             (QList<QVariant>{QVariant::fromValue(2UL), QVariant::fromValue(200UL), false}));
    QCOMPARE(relayed[2],
             (QList<QVariant>{QVariant::fromValue(6UL), QVariant::fromValue(600UL), false}));
    // Still 3 after the click; only the OnSetVideoWatched reports below bring it down to 2.
    QCOMPARE(VisibleRow(panel, 2)->CameraButton()->GetState(), 3);
    panel.OnSetVideoWatched(200, false);
    panel.OnSetVideoWatched(600, false);
    QCOMPARE(VisibleRow(panel, 2)->CameraButton()->GetState(), 2);
    QCOMPARE(VisibleRow(panel, 3)->CameraButton()->GetState(), 0);
    QVERIFY(!panel.FindDataItem(2)->VideoReceived());

    // A roster change rebuilds every row from the data rows: they show the same.
    panel.OnAddUser(5, "newcomer", 0);
    QVERIFY(!VisibleRow(panel, 2)->VideoReceived());
    QCOMPARE(VisibleRow(panel, 2)->CameraButton()->GetState(), 2);
    QCOMPARE(VisibleRow(panel, 3)->CameraButton()->GetState(), 0);

    // Opening all asks for the open cameras only: a closed one has nothing to show.
    relayed.clear();
    panel.on_btnVideo_clicked();
    QCOMPARE(panel.VideoButton()->text(), QString::fromUtf8("关闭所有视频"));
    QCOMPARE(relayed.size(), 2);
    // Of the other participants only user 2 has an open camera, so users 3 and 6 are left out. The
    // request carries true this time, and the row again waits for the report.
    QCOMPARE(relayed[1],
             (QList<QVariant>{QVariant::fromValue(2UL), QVariant::fromValue(200UL), true}));
    panel.OnSetVideoWatched(200, true);
    QCOMPARE(VisibleRow(panel, 2)->CameraButton()->GetState(), 3);
    QVERIFY(panel.FindDataItem(2)->VideoReceived());
    QVERIFY(!panel.FindDataItem(3)->VideoReceived());
}

// Another participant's camera shows whether it sends and whether the local user watches it:
// open and not watched when it comes, so that one click asks for its pictures.
void Frm_UserInfoTest::ARemoteCameraShowsSendingAndWatchedAsReported() {
    Frm_UserInfo panel;
    QSignalSpy relayed(&panel, &Frm_UserInfo::sgl_OnVideoStateChange);
    panel.OnAddUser(kSelf, "me", 0);
    panel.OnAddUser(2, "Ann", 0);
    panel.OnAddNewVideo(kSelf, 100);
    panel.SetLocalVideoState(true);
    panel.OnAddNewVideo(2, 200);
    panel.OnSetVideoState(200, true);
    QCOMPARE(VisibleRow(panel, 2)->CameraButton()->GetState(), 2);
    // The own camera shows 3 as soon as it is open, without a separate watched report.
    QCOMPARE(VisibleRow(panel, kSelf)->CameraButton()->GetState(), 3);

    // The button stands at 2, open but not watched, so the click asks to watch.
    Click(VisibleRow(panel, 2)->CameraButton());
    QCOMPARE(relayed.size(), 1);
    QCOMPARE(relayed[0][2].toBool(), true);
    // Reported by channel, not by user: the panel has to find the row that owns channel 200 and
    // update both its visible and its data row.
    panel.OnSetVideoWatched(200, true);
    QCOMPARE(VisibleRow(panel, 2)->CameraButton()->GetState(), 3);
    QCOMPARE(panel.FindDataItem(2)->CameraButton()->GetState(), 3);

    // Its owner closes the camera: watched still, nothing sent.
    panel.OnSetVideoState(200, false);
    QCOMPARE(VisibleRow(panel, 2)->CameraButton()->GetState(), 1);
    panel.OnSetVideoState(200, true);
    // Open and watched again, so the same click now asks to stop.
    Click(VisibleRow(panel, 2)->CameraButton());
    QCOMPARE(relayed.size(), 2);
    QCOMPARE(relayed[1][2].toBool(), false);
    panel.OnSetVideoWatched(200, false);
    panel.OnAddUser(3, "Ben", 0);  // a rebuild shows the same
    QCOMPARE(VisibleRow(panel, 2)->CameraButton()->GetState(), 2);
    QCOMPARE(VisibleRow(panel, kSelf)->CameraButton()->GetState(), 3);
}

void Frm_UserInfoTest::CameraClicksAreRelayedAndOwnRowDoubleClickIsNot() {
    Frm_UserInfo panel;
    QSignalSpy relayed(&panel, &Frm_UserInfo::sgl_OnVideoStateChange);
    QSignalSpy doubleClicked(&panel, &Frm_UserInfo::sgl_OnDoubleClicked);
    panel.OnAddUser(kSelf, "me", 0);
    panel.OnAddUser(2, "Ann", 0);
    panel.OnAddNewVideo(2, 200);
    panel.OnSetVideoState(200, true);
    Click(VisibleRow(panel, 2)->CameraButton());
    QCOMPARE(relayed.size(), 1);
    QCOMPARE(relayed[0][0].value<unsigned long>(), 2UL);
    QCOMPARE(relayed[0][2].toBool(), true);

    // The slot is called directly with the list item; the own row must emit nothing while any
    // other row passes on its user id.
    panel.itemDoubleClicked(panel.FindItem(kSelf));
    QCOMPARE(doubleClicked.size(), 0);
    panel.itemDoubleClicked(panel.FindItem(2));
    QCOMPARE(doubleClicked.size(), 1);
    QCOMPARE(doubleClicked[0][0].value<unsigned long>(), 2UL);
}

void Frm_UserInfoTest::DeletingOneOfTwoChannelsHidesTheCamera() {
    Frm_UserInfo panel;
    panel.OnAddUser(2, "Ann", 0);
    panel.OnAddNewVideo(2, 200);
    panel.OnAddNewVideo(2, 201);
    // isHidden is used because the panel is never shown here: isVisible would be false for every
    // child, while isHidden tells whether the button was hidden explicitly.
    QVERIFY(!VisibleRow(panel, 2)->CameraButton()->isHidden());
    // Channel 201 was added last and is not deleted, yet the row ends with channel 0 and no camera
    // button.
    panel.OnDeleteVideo(2, 200);
    QVERIFY(VisibleRow(panel, 2)->CameraButton()->isHidden());
    QCOMPARE(panel.FindDataItem(2)->VideoChannel(), 0UL);
}

void Frm_UserInfoTest::DeviceReportsReachBothTheVisibleAndTheDataRow() {
    Frm_UserInfo panel;
    panel.OnAddUser(kSelf, "me", 0);
    panel.OnAddUser(2, "Ann", 0);
    // Both flags true give audio state 2, which is also the state the local user gets from
    // SetLocalAudioState(true) below.
    panel.OnSetAudioState(2, true, true);
    QCOMPARE(VisibleRow(panel, 2)->AudioState(), 2);
    QCOMPARE(panel.FindDataItem(2)->AudioState(), 2);
    panel.OnSetAudioState(9, true, true);  // nobody: nothing
    // Without an own channel there is no camera to show, open or not.
    panel.SetLocalVideoState(true);
    QVERIFY(VisibleRow(panel, kSelf)->CameraButton()->isHidden());
    panel.OnAddNewVideo(kSelf, 100);
    // The open state is reported once more now that the channel exists; the button then appears
    // with state 3.
    panel.SetLocalVideoState(true);
    QVERIFY(!VisibleRow(panel, kSelf)->CameraButton()->isHidden());
    QCOMPARE(VisibleRow(panel, kSelf)->CameraButton()->GetState(), 3);
    QVERIFY(panel.FindDataItem(kSelf)->VideoOpen());
    panel.SetLocalAudioState(true);
    QCOMPARE(panel.FindDataItem(kSelf)->AudioState(), 2);
    // A rebuild keeps what the data rows hold.
    panel.OnAddUser(3, "Ben", 0);
    QCOMPARE(VisibleRow(panel, 2)->AudioState(), 2);
    QCOMPARE(VisibleRow(panel, kSelf)->VideoOpen(), true);
}

QTEST_MAIN(Frm_UserInfoTest)
#include "Frm_UserInfo_test.moc"
