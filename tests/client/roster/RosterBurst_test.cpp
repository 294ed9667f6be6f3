// The participant list under many changes: a burst of arrivals from a library thread is listed
// in time, and whatever the changes, every visible row shows its data row, in the groups' order.
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QtTest>
#include <functional>
#include <vector>

#include "client/fakesdk/FakeConfClient.h"
#include "client/fakesdk/FakeSdk.h"
#include "client/roster/CMyUserInfoListItem.h"
#include "client/roster/CUserInfo.h"
#include "client/roster/Frm_UserInfo.h"
#include "client/support/LibraryText.h"
#include "client/support/OnOtherThread.h"
#include "client/toolbar/CMyButton.h"

namespace {

constexpr unsigned long kSelf = 1;

CMyUserInfoListItem* VisibleRowAt(Frm_UserInfo& panel, int index) {
    return qobject_cast<CMyUserInfoListItem*>(
        panel.ListWidget()->itemWidget(panel.ListWidget()->item(index)));
}

// Compares each visible row, top to bottom, with the data rows of the groups in their order:
// the participant, the item's id, the texts and every state a user can see.
bool ShowsTheDataRows(Frm_UserInfo& panel) {
    QList<CMyUserInfoListItem*> listed;
    for (int group = 0; group < 4; ++group) listed += panel.Group(group);
    if (panel.ListWidget()->count() != listed.size()) {
        qWarning() << "rows" << panel.ListWidget()->count() << "data rows" << listed.size();
        return false;
    }
    for (int i = 0; i < listed.size(); ++i) {
        const CMyUserInfoListItem* data = listed[i];
        const CMyUserInfoListItem* row = VisibleRowAt(panel, i);
        const bool same =
            row && row->ListItem() == panel.ListWidget()->item(i) &&
            panel.ListWidget()->item(i)->data(Qt::WhatsThisRole).toString() ==
                QString::number(data->UserId()) &&
            row->UserId() == data->UserId() && row->UserName() == data->UserName() &&
            row->UserRole() == data->UserRole() &&
            row->NameLabel()->text() == data->NameLabel()->text() &&
            row->NameLabel()->toolTip() == data->NameLabel()->toolTip() &&
            row->VideoChannel() == data->VideoChannel() && row->VideoOpen() == data->VideoOpen() &&
            row->AudioState() == data->AudioState() &&
            row->VideoReceived() == data->VideoReceived() &&
            row->AudioReceived() == data->AudioReceived() && row->IsOwnRow() == data->IsOwnRow() &&
            row->CameraButton()->isHidden() == (data->VideoChannel() == 0) &&
            (data->VideoChannel() == 0 ||
             row->CameraButton()->GetState() ==
                 2 * (data->VideoOpen() ? 1 : 0) + (data->VideoReceived() ? 1 : 0)) &&
            row->SpeakerButton()->isHidden() == (data->AudioState() == 0);
        if (!same) {
            qWarning() << "row" << i << "differs from data row of" << data->UserId();
            return false;
        }
    }
    return true;
}

}  // namespace

class RosterBurstTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void ThreeHundredArrivalsInOneBurstAreListedInTime();
    void EveryVisibleRowShowsItsDataRowThroughArrivalsMovesAndDepartures();

private:
    FakeConfClient m_client;
};

void RosterBurstTest::init() {
    m_client.SetSelfId(kSelf);
    FakeSdk::SetConfClient(&m_client);
}

void RosterBurstTest::cleanup() { FakeSdk::SetConfClient(nullptr); }

void RosterBurstTest::ThreeHundredArrivalsInOneBurstAreListedInTime() {
    constexpr int kArrivals = 300;
    CUserInfo model;
    Frm_UserInfo panel;
    QObject::connect(&model, &CUserInfo::sgl_OnAddUser, &panel, &Frm_UserInfo::OnAddUser);
    QSignalSpy counted(&panel, &Frm_UserInfo::sgl_OnSendUserNum);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // The library reports the whole burst before the window gets to the first of it.
    OnOtherThread([&model] {
        for (int id = 1; id <= kArrivals; ++id) {
            const QByteArray name = LibraryText(QString("participant %1").arg(id));
            model.OnRosterInfoUpdate(UPDATE_ROSTER_ADD, id, name.constData(), name.size(),
                                     id % 7 == 0 ? 1 : 0);
        }
    });
    // About a second on a loaded machine, tens of seconds in a sanitizer build; rebuilding
    // every row on each arrival took many minutes.
    QTRY_COMPARE_WITH_TIMEOUT(panel.ListWidget()->count(), kArrivals, 150000);
    QCOMPARE(counted.size(), kArrivals);
    QCOMPARE(counted.last().at(0).toUInt(), static_cast<unsigned int>(kArrivals));
    QCOMPARE(panel.CountLabel()->text(), QString("<font color=#50a1ff>300</font>/0"));
    // Hosts (every seventh) first, each group in arrival order.
    QCOMPARE(VisibleRowAt(panel, 0)->UserId(), 7UL);
    QCOMPARE(VisibleRowAt(panel, kArrivals / 7 - 1)->UserId(), 7UL * (kArrivals / 7));
    QCOMPARE(VisibleRowAt(panel, kArrivals / 7)->UserId(), 1UL);
    QCOMPARE(VisibleRowAt(panel, kArrivals - 1)->UserId(), static_cast<unsigned long>(kArrivals));
    QVERIFY(ShowsTheDataRows(panel));
}

void RosterBurstTest::EveryVisibleRowShowsItsDataRowThroughArrivalsMovesAndDepartures() {
    Frm_UserInfo panel;
    panel.show();
    QSignalSpy relayed(&panel, &Frm_UserInfo::sgl_OnVideoStateChange);
    for (unsigned long id = 1; id <= 12; ++id) {
        panel.OnAddUser(id, QString("p%1").arg(id), id % 4 == 0 ? 1 : (id % 5 == 0 ? 2 : 0));
        QVERIFY(ShowsTheDataRows(panel));
    }
    panel.OnAddNewVideo(3, 30);
    panel.OnSetVideoState(30, true);
    panel.OnAddNewVideo(kSelf, 10);
    panel.OnSetAudioState(6, true, true);
    QVERIFY(ShowsTheDataRows(panel));

    // A click on a visible row changes only that row: the next rebuild shows the data row's
    // state again, as a row built anew from it would.
    CMyButton* camera =
        VisibleRowAt(panel, panel.ListWidget()->row(panel.FindItem(3)))->CameraButton();
    QTest::mousePress(camera, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(camera, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(relayed.size(), 1);
    panel.OnAddUser(13, "p13", 0);
    QVERIFY(ShowsTheDataRows(panel));

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const std::vector<Change> changes = {
        {"the last attendee becomes the first host", [&] { panel.OnUserRoleUpdate(13, 1); }},
        {"the first host becomes an attendee", [&] { panel.OnUserRoleUpdate(13, 0); }},
        {"a host's kind mark changes", [&] { panel.OnUserRoleUpdate(4, 0x101); }},
        {"a presenter is renamed and made assistant",
         [&] { panel.OnModifyUser(5, "<b>renamed</b>", 4); }},
        {"an attendee in the middle becomes presenter", [&] { panel.OnUserRoleUpdate(6, 2); }},
        {"a rename keeps the place", [&] { panel.OnModifyUser(7, "seven", 0); }},
        {"an assistant leaves every group", [&] { panel.OnUserRoleUpdate(5, 3); }},
        {"the top row departs", [&] { panel.OnRemoveUser(8, "p8", 1); }},
        {"the last row departs", [&] { panel.OnRemoveUser(13, "p13", 0); }},
        {"the one with a camera moves", [&] { panel.OnUserRoleUpdate(3, 2); }},
        {"every camera is closed", [&] { panel.on_btnVideo_clicked(); }},
        {"an arrival after the change", [&] { panel.OnAddUser(14, "p14", 1); }},
        {"every camera is opened again", [&] { panel.on_btnVideo_clicked(); }},
        {"someone back after leaving", [&] { panel.OnAddUser(8, "p8 again", 0); }},
    };
    for (const Change& change : changes) {
        change.apply();
        QVERIFY2(ShowsTheDataRows(panel), change.what);
    }

    panel.Cleanup();
    QCOMPARE(panel.ListWidget()->count(), 0);
    panel.OnAddUser(2, "after the end", 0);
    QVERIFY(ShowsTheDataRows(panel));
}

QTEST_MAIN(RosterBurstTest)
#include "RosterBurst_test.moc"
