/*
 * Checks the roster model that turns conference library reports into Qt signals. Reports are made
 * on another thread, as the library would make them, and SignalLog records the signals that arrive
 * on the GUI thread as text lines, so that order, arguments and thread can be compared at once.
 * Most of the rules sit in one table of cases, each with its own calls, expected lines and final
 * check of the model. Further tests cover the message for an unknown report type, who may start a
 * roll call, and setters called on the GUI thread with real panels connected. Expected signals
 * must be waited for while the event loop runs, because those from another thread are queued.
 */
#include "client/roster/CUserInfo.h"

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QStringList>
#include <QThread>
#include <QtTest>
#include <functional>
#include <vector>

#include "client/chat/ChatDlg.h"
#include "client/fakesdk/FakeConfClient.h"
#include "client/fakesdk/FakeSdk.h"
#include "client/login/CUtil.h"
#include "client/roster/CMyUserInfoListItem.h"
#include "client/roster/Frm_UserInfo.h"
#include "client/support/LibraryText.h"
#include "client/support/OnOtherThread.h"
#include "client/support/QtMessageLog.h"
#include "client/support/Watchdog.h"

namespace {

// Writes every roster signal as one line, and notes any that reached it off the GUI thread.
class SignalLog : public QObject {
    Q_OBJECT
public:
    // Each connection names this object as its context, so with Qt's automatic connection type a
    // signal emitted on another thread is queued to the thread that owns the log. Build the log on
    // the GUI thread and before the first report, since earlier signals are not recorded.
    explicit SignalLog(CUserInfo* model) {
        connect(model, &CUserInfo::sgl_OnAddUser, this,
                [this](unsigned long id, QString name, unsigned long role) {
                    // Numbers are written in decimal, so a role of 0x101 appears as 257 in the
                    // expected lines.
                    note(QString("add(%1,%2,%3)").arg(id).arg(name).arg(role));
                });
        connect(model, &CUserInfo::sgl_OnRemoveUser, this,
                [this](unsigned long id, QString name, unsigned long role) {
                    note(QString("remove(%1,%2,%3)").arg(id).arg(name).arg(role));
                });
        connect(model, &CUserInfo::sgl_OnModifyUser, this,
                [this](unsigned long id, QString name, unsigned long role) {
                    note(QString("modify(%1,%2,%3)").arg(id).arg(name).arg(role));
                });
        connect(model, &CUserInfo::sgl_OnUserRoleUpdate, this,
                [this](unsigned long id, unsigned long role) {
                    note(QString("role(%1,%2)").arg(id).arg(role));
                });
        connect(model, &CUserInfo::sgl_OnSetAudioState, this,
                [this](unsigned long id, bool have, bool open) {
                    // A bool goes through arg as an integer, so true and false are written as 1
                    // and 0: a present and open device for user 7 gives audio(7,1,1).
                    note(QString("audio(%1,%2,%3)").arg(id).arg(have).arg(open));
                });
        connect(model, &CUserInfo::sgl_OnSetVideoState, this,
                [this](unsigned long channel, bool open) {
                    note(QString("video(%1,%2)").arg(channel).arg(open));
                });
        connect(model, &CUserInfo::sgl_OnAddNewVideo, this,
                [this](unsigned long id, unsigned long channel) {
                    note(QString("newvideo(%1,%2)").arg(id).arg(channel));
                });
        connect(model, &CUserInfo::sgl_OnDeleteVideo, this,
                [this](unsigned long id, unsigned long channel) {
                    note(QString("delvideo(%1,%2)").arg(id).arg(channel));
                });
        connect(model, &CUserInfo::sgl_OnSetMaxUserNum, this,
                [this](int max) { note(QString("max(%1)").arg(max)); });
        connect(model, &CUserInfo::call_signal, this,
                [this](bool start, int seconds, unsigned long caller) {
                    note(QString("call(%1,%2,%3)").arg(start).arg(seconds).arg(caller));
                });
    }

    QStringList lines;
    int offGuiThread = 0;

private:
    void note(const QString& line) {
        // Checked inside the slot itself, because the thread that runs the slot is what matters,
        // not the one that emitted the signal.
        if (QThread::currentThread() != qApp->thread()) ++offGuiThread;
        lines.append(line);
    }
};

// Reports an arrival the way the library does: raw name bytes plus a length in bytes, not
// characters. The buffer lives only until this function returns, so the model has to read the name
// during the call, even though the signal may be delivered later.
void Arrive(CUserInfo& model, unsigned long id, const QString& name, unsigned long role) {
    const QByteArray bytes = LibraryText(name);
    model.OnRosterInfoUpdate(UPDATE_ROSTER_ADD, id, bytes.constData(), bytes.size(), role);
}

// The name and role belong to the leave report and may differ from what the roster holds. One case
// uses this to see which of the two is emitted.
void Leave(CUserInfo& model, unsigned long id, const QString& name, unsigned long role) {
    const QByteArray bytes = LibraryText(name);
    model.OnRosterInfoUpdate(UPDATE_ROSTER_REMOVE, id, bytes.constData(), bytes.size(), role);
}

// Carries a role as well as the new name. The table checks that this role reaches the signal but
// not the stored entry.
void Rename(CUserInfo& model, unsigned long id, const QString& name, unsigned long role) {
    const QByteArray bytes = LibraryText(name);
    model.OnRosterInfoUpdate(UPDATE_ROSTER_CHANGE, id, bytes.constData(), bytes.size(), role);
}

// One line of the table. The calls and the check both get the same fresh model, and check may be
// nullptr when the signals alone say enough.
struct RosterCase {
    const char* name;
    std::function<void(CUserInfo&)> libraryCalls;  // run on a thread of their own
    QStringList signalsSeen;                       // in order, on the GUI thread
    std::function<void(CUserInfo&)> check;         // afterwards, on the GUI thread
};

}  // namespace

class CUserInfoTest : public QObject {
    Q_OBJECT
private slots:
    void ReportsFromALibraryThreadReachTheGuiThreadAsTheRosterSays();
    void UnknownUpdateTypeIsLoggedWithTheDebugSwitchOff();
    void RollCallStartNeedsAListedCallerWhoMayCallIt();
    void VideoSettersOnTheGuiThreadWithThePanelsConnectedDoNotDeadlock();
};

void CUserInfoTest::ReportsFromALibraryThreadReachTheGuiThreadAsTheRosterSays() {
    // This is 2147483649, just above the largest signed 32-bit value, so an id that passed through
    // a signed int on its way would come out changed. Being static constexpr, it can be used in
    // the lambdas below without a capture.
    static constexpr unsigned long kHighId = 0x80000001UL;
    const std::vector<RosterCase> cases = {
        {"a role word with bit 18 is never listed, modified or removed",
         [](CUserInfo& m) {
             // 0x40001 is bit 18 plus bit 0, the host bit. Bit 18 wins: the user is not listed, so
             // the later role update to 1 finds nobody and IsHost stays false.
             Arrive(m, 5, "Hidden", 0x40001);
             Rename(m, 5, "Other", 0x40001);
             m.OnUserRoleUpdate(5, 1);
             Leave(m, 5, "Hidden", 0x40001);
         },
         {},
         [](CUserInfo& m) {
             QVERIFY(!m.IsHost(5));
             QVERIFY(m.GetUserName(5).isEmpty());
         }},
        {"a second arrival is ignored, first name and role kept",
         [](CUserInfo& m) {
             // The second report differs in both name and role, so a model that overwrote either
             // one would fail the check.
             Arrive(m, 7, "Ann", 1);
             Arrive(m, 7, "Bob", 0);
         },
         {"add(7,Ann,1)"},
         [](CUserInfo& m) {
             QCOMPARE(QString::fromUtf8(m.GetUserName(7)), QString("Ann"));
             QVERIFY(m.IsHost(7));
         }},
        {"a rename keeps the stored role and emits the report's",
         [](CUserInfo& m) {
             Arrive(m, 7, "Ann", 0x101);
             // The report's role 0 goes out in the signal while the stored 0x101 stays, so a
             // listener that trusts the signal and a caller of IsHost see different roles. Stored
             // roles change through OnUserRoleUpdate instead.
             Rename(m, 7, "Anna", 0);
         },
         {"add(7,Ann,257)", "modify(7,Anna,0)"},
         [](CUserInfo& m) {
             QCOMPARE(QString::fromUtf8(m.GetUserName(7)), QString("Anna"));
             QVERIFY(m.IsHost(7));
         }},
        {"IsHost follows role updates",
         [](CUserInfo& m) {
             Arrive(m, 7, "Ann", 0x101);
             m.OnUserRoleUpdate(7, 0);
             // User 8 never arrived. A role update must neither emit a signal nor create an entry
             // for an unlisted id.
             m.OnUserRoleUpdate(8, 1);
         },
         {"add(7,Ann,257)", "role(7,0)"},
         [](CUserInfo& m) {
             QVERIFY(!m.IsHost(7));
             QVERIFY(!m.IsHost(8));
         }},
        {"a removal reports the leave report's name and role, once",
         [](CUserInfo& m) {
             Arrive(m, 7, "Ann", 1);
             Arrive(m, 8, "Ben", 0);
             // The signal carries Gone and 4 from this report, not the stored Ann and 1. The
             // repeat below finds no entry any more and stays silent.
             Leave(m, 7, "Gone", 4);
             Leave(m, 7, "Gone", 4);
         },
         {"add(7,Ann,1)", "add(8,Ben,0)", "remove(7,Gone,4)"},
         [](CUserInfo& m) {
             QVERIFY(m.GetUserName(7).isEmpty());
             QCOMPARE(QString::fromUtf8(m.GetUserName(8)), QString("Ben"));
         }},
        {"DeleteVideo emits for a listed user without the channel, not for an unlisted one",
         [](CUserInfo& m) {
             Arrive(m, 7, "Ann", 0);
             // User 7 has no channel 99, yet the signal goes out: being listed is the only
             // condition. User 8 is not listed, so nothing is emitted.
             m.DeleteVideo(7, 99);
             m.DeleteVideo(8, 99);
         },
         {"add(7,Ann,0)", "delvideo(7,99)"},
         nullptr},
        {"AddNewVideo of a known channel closes it and emits again",
         [](CUserInfo& m) {
             Arrive(m, 7, "Ann", 0);
             m.AddNewVideo(7, 3);
             m.SetVideoState(3, true);
             // Adding channel 3 again keeps a single entry and resets it to closed. No video(3,0)
             // line is expected, so listeners have to take newvideo itself as meaning closed.
             m.AddNewVideo(7, 3);
             m.AddNewVideo(8, 3);
         },
         {"add(7,Ann,0)", "newvideo(7,3)", "video(3,1)", "newvideo(7,3)"},
         [](CUserInfo& m) {
             QCOMPARE(m.FindUserInfo(7)->videos.size(), size_t(1));
             QVERIFY(!m.FindVideoChannel(7, 3)->bOpen);
         }},
        {"GetChannelId gives the first channel",
         [](CUserInfo& m) {
             Arrive(m, 7, "Ann", 0);
             m.AddNewVideo(7, 3);
             m.AddNewVideo(7, 4);
             // The list goes from 3, 4 to 3 and then to 3, 5, so the first entry is still 3. For
             // an unlisted user the answer is 0.
             m.DeleteVideo(7, 4);
             m.AddNewVideo(7, 5);
         },
         {"add(7,Ann,0)", "newvideo(7,3)", "newvideo(7,4)", "delvideo(7,4)", "newvideo(7,5)"},
         [](CUserInfo& m) {
             QCOMPARE(m.GetChannelId(7), 3UL);
             QCOMPARE(m.GetChannelId(8), 0UL);
         }},
        {"SetVideoState and SetAudioState change known entries only",
         [](CUserInfo& m) {
             Arrive(m, 7, "Ann", 0);
             // No user has channel 3 yet, so this changes nothing and emits nothing. The same
             // holds for the audio call for user 8 below.
             m.SetVideoState(3, true);
             m.SetAudioState(7, true, true);
             m.SetAudioState(8, true, false);
             m.SetMaxUserNum(25);
         },
         {"add(7,Ann,0)", "audio(7,1,1)", "max(25)"},
         [](CUserInfo& m) { QCOMPARE(m.FindUserInfo(7)->nAudioState, 2); }},
        {"a zero unit cuts the name; an odd byte and a negative length read no further",
         [](CUserInfo& m) {
             // Names come as two-byte units with the low byte first. This one holds a, b, a zero
             // unit and c, so reading stops at the zero and gives ab.
             const char cut[] = {'a', 0, 'b', 0, 0, 0, 'c', 0};
             m.OnRosterInfoUpdate(UPDATE_ROSTER_ADD, 1, cut, sizeof cut, 0);
             // Five bytes make two whole units, x and y. The fifth byte is half a unit and has to
             // be dropped, because completing it would read past the array.
             const char odd[] = {'x', 0, 'y', 0, 'z'};
             m.OnRosterInfoUpdate(UPDATE_ROSTER_ADD, 2, odd, sizeof odd, 0);
             // A negative length gives an empty name, as does the null pointer with length 10
             // below. The users are still added, because their ids are valid.
             m.OnRosterInfoUpdate(UPDATE_ROSTER_ADD, 3, odd, -4, 0);
             m.OnRosterInfoUpdate(UPDATE_ROSTER_ADD, 4, nullptr, 10, 0);
         },
         {"add(1,ab,0)", "add(2,xy,0)", "add(3,,0)", "add(4,,0)"},
         nullptr},
        {"a 64 KiB name without a terminator and an id of 2^31 or more are kept whole",
         [](CUserInfo& m) { Arrive(m, kHighId, QString(32768, QChar('n')), 2); },
         {QString("add(%1,%2,2)").arg(kHighId).arg(QString(32768, QChar('n')))},
         [](CUserInfo& m) { QCOMPARE(m.GetUserName(kHighId).size(), 32768); }},
    };

    for (const RosterCase& c : cases) {
        // A new model and log for each case, so users left listed by one case cannot affect the
        // next.
        CUserInfo model;
        SignalLog log(&model);
        OnOtherThread([&] { c.libraryCalls(model); });
        // The retry runs the event loop, which is what delivers the queued signals. A case that
        // expects no signals passes here at once, so the extra processEvents below is what would
        // bring a stray one to light.
        QTRY_COMPARE_WITH_TIMEOUT(log.lines.size(), c.signalsSeen.size(), 5000);
        // Anything still queued would arrive now.
        QCoreApplication::processEvents();
        // QVERIFY2 below leaves the test on a mismatch and prints just the case name, so both
        // lists are written out first.
        if (log.lines != c.signalsSeen) {
            qWarning() << c.name << "saw" << log.lines << "expected" << c.signalsSeen;
        }
        QVERIFY2(log.lines == c.signalsSeen, c.name);
        QVERIFY2(log.offGuiThread == 0, c.name);
        if (c.check) {
            // A failing check inside the lambda returns from the lambda alone and does not know
            // its case, so the name is added here.
            c.check(model);
            if (QTest::currentTestFailed()) qWarning() << "in case:" << c.name;
        }
    }
}

void CUserInfoTest::UnknownUpdateTypeIsLoggedWithTheDebugSwitchOff() {
    // A precondition: with the switch on, the optional traces would be printed too and the last
    // check would mean nothing.
    QVERIFY(!CUtil::DebugEnable());
    CUserInfo model;
    SignalLog log(&model);
    // Created before the first report, so that it also catches anything the ordinary arrival
    // prints.
    QtMessageLog messages;
    Arrive(model, 7, "Ann", 0);
    const QByteArray name = LibraryText("Ann");
    // The cast makes a type value that the model does not handle. Role 4 and the valid name are
    // there to show that nothing from such a report is stored or emitted.
    model.OnRosterInfoUpdate(UpdateRosterInfoType(3), 7, name.constData(), name.size(), 4);
    QCOMPARE(messages.Count("CUserInfo::OnRosterInfoUpdate Type_Unknown !!!"), 1);
    // The count of 1 above guarantees that first() has a line to return. The space after ID= is
    // the one QDebug puts between streamed items.
    QVERIFY(messages.Lines().filter("Type_Unknown").first().contains("ID= 7"));
    // The reports came from this thread, so the signals were delivered directly and no waiting is
    // needed.
    QCOMPARE(log.lines, QStringList{"add(7,Ann,0)"});
    QCOMPARE(QString::fromUtf8(model.GetUserName(7)), QString("Ann"));
    // The optional traces stay off.
    QVERIFY(!messages.Contains("CUserInfo::OnAddUser"));
}

void CUserInfoTest::RollCallStartNeedsAListedCallerWhoMayCallIt() {
    CUserInfo model;
    SignalLog log(&model);
    QtMessageLog messages;
    OnOtherThread([&] {
        Arrive(model, 1, "Host", 0x101);
        Arrive(model, 2, "Presenter", 2);
        Arrive(model, 3, "Assistant", 4);
        Arrive(model, 4, "Attendee", 0);
        // Role 0 has none of the bits 0, 1 and 2 that the three accepted callers hold, so the
        // start is dropped with a log message.
        model.OnCallAtt(true, 30, 4);   // an attendee
        model.OnCallAtt(true, 30, 99);  // nobody listed
        model.OnCallAtt(true, 30, 1);
        model.OnCallAtt(true, 20, 2);
        model.OnCallAtt(true, 10, 3);
        // Caller 99 was refused as a starter just above but may stop: a stop is passed on without
        // looking the caller up in the roster.
        model.OnCallAtt(false, 0, 99);  // a stop always passes
    });
    const QStringList calls = {"call(1,30,1)", "call(1,20,2)", "call(1,10,3)", "call(0,0,99)"};
    // The log also holds four add lines, so the roll calls are filtered out before they are
    // counted and compared in order.
    QTRY_COMPARE(log.lines.filter("call(").size(), calls.size());
    QCOMPARE(log.lines.filter("call("), calls);
    // Just the two refused starts, from callers 4 and 99, leave a message.
    QCOMPARE(messages.Count("CUserInfo::OnCallAtt ignored"), 2);
}

void CUserInfoTest::VideoSettersOnTheGuiThreadWithThePanelsConnectedDoNotDeadlock() {
    FakeConfClient client;
    client.SetSelfId(1);
    // The fake client is a global pointer to a local object. It is set before the model and panels
    // are built, and because client is declared first it outlives them all.
    FakeSdk::SetConfClient(&client);
    CUserInfo model;
    Frm_UserInfo panel;
    ChatDlg chat;
    // As the main window wires them.
    connect(&model, &CUserInfo::sgl_OnAddUser, &panel, &Frm_UserInfo::OnAddUser);
    connect(&model, &CUserInfo::sgl_OnRemoveUser, &panel, &Frm_UserInfo::OnRemoveUser);
    connect(&model, &CUserInfo::sgl_OnModifyUser, &panel, &Frm_UserInfo::OnModifyUser);
    connect(&model, &CUserInfo::sgl_OnUserRoleUpdate, &panel, &Frm_UserInfo::OnUserRoleUpdate);
    connect(&model, &CUserInfo::sgl_OnSetAudioState, &panel, &Frm_UserInfo::OnSetAudioState);
    connect(&model, &CUserInfo::sgl_OnSetVideoState, &panel, &Frm_UserInfo::OnSetVideoState);
    connect(&model, &CUserInfo::sgl_OnAddNewVideo, &panel, &Frm_UserInfo::OnAddNewVideo);
    connect(&model, &CUserInfo::sgl_OnDeleteVideo, &panel, &Frm_UserInfo::OnDeleteVideo);
    connect(&model, &CUserInfo::sgl_OnSetMaxUserNum, &panel,
            &Frm_UserInfo::OnSetMaxConferenceUserNum);
    // The chat dialog follows just the arrivals, departures and renames.
    connect(&model, &CUserInfo::sgl_OnAddUser, &chat, &ChatDlg::OnAddUser);
    connect(&model, &CUserInfo::sgl_OnRemoveUser, &chat, &ChatDlg::OnRemoveUser);
    connect(&model, &CUserInfo::sgl_OnModifyUser, &chat, &ChatDlg::OnModifyUser);

    OnOtherThread([&] {
        Arrive(model, 1, "Me", 0);
        Arrive(model, 2, "Ann", 1);
    });
    // The arrivals are queued, so both rows have to exist before the setters run; otherwise the
    // panel would have no row for user 2 to update.
    QTRY_COMPARE(panel.ListWidget()->count(), 2);
    {
        // On the GUI thread the slots run at once, under the roster lock.
        Watchdog watchdog("the roster's video setters on the GUI thread", std::chrono::seconds(20));
        // A slot that called back into the model and waited for a lock its own thread already
        // holds would never return. The braces limit the watchdog to these calls.
        model.AddNewVideo(2, 30);
        model.SetVideoState(30, true);
        model.AddNewVideo(2, 31);
        // The model drops 31 and keeps 30, as GetChannelId confirms below, while the panel's row
        // clears its camera whichever channel was deleted.
        model.DeleteVideo(2, 31);
        model.SetAudioState(2, true, true);
        model.SetMaxUserNum(8);
        QVERIFY(!model.IsHost(1));
        QCOMPARE(model.GetChannelId(2), 30UL);
    }
    CMyUserInfoListItem* row = panel.FindDataItem(2);
    // The row may be null if the panel has no entry for the user. QVERIFY leaves the test then,
    // before the pointer is used.
    QVERIFY(row);
    QCOMPARE(row->VideoChannel(), 0UL);  // the deletion hid the camera
    QCOMPARE(row->AudioState(), 2);
    // The 2 is the number of users listed and the 8 comes from SetMaxUserNum above.
    QCOMPARE(panel.CountLabel()->text(), QString("<font color=#50a1ff>2</font>/8"));
    // The client is about to go out of scope, so the global pointer is cleared to keep it from
    // dangling.
    FakeSdk::SetConfClient(nullptr);
}

QTEST_MAIN(CUserInfoTest)
#include "CUserInfo_test.moc"
