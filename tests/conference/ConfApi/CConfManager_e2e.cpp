// The client's road through the exported functions on 127.0.0.1: the site's web service sets
// the site, logs in, looks the conference up and answers the join with the parameters that
// lead the conference client to the test conference server.
#include <gtest/gtest.h>
#include <openssl/crypto.h>

#include <memory>
#include <string>
#include <thread>

#include "Common/BrenSessionCommon/CBrenSvrLeaveNotifyPdu.h"
#include "h/SDKInterfaces/interfaces.h"
#include "support/ConfManagerDoubles.h"
#include "support/TestConfServer.h"
#include "support/TestConfServerPdu.h"
#include "support/TestConfSite.h"
#include "support/TestHome.h"
#include "util/framework/RtThread.h"
#include "util/framework/RtThreadManager.h"

namespace {

using confmanagertest::RecordingClientSink;
using confmanagertest::RecordingManagerSink;

// An upper bound, not a delay: the waits end as soon as their condition holds.
const std::chrono::milliseconds kJoinPatience(30000);

std::string P(const std::string& aName, const std::string& aValue) {
    return "<p><n>" + aName + "</n><v>" + aValue + "</v></p>";
}

// Builds the join reply that sends the client to the given server. The server must already have
// its address, as that is written into ControllerList here. The braces around userName are a
// placeholder that the site replaces with the name from the join request.
TestConfSite::Config SiteFor(const TestConfServer& aServer) {
    TestConfSite::Config config;
    config.joinReply = "<result><return>0</return><message><confId>91</confId><ps>" +
                       P("MeetingNo", "e2e-manager") + P("SiteID", "42") + P("UserID", "801") +
                       P("UserRole", "attendee") + P("UserInfoName", "{userName}") +
                       P("ControllerList", aServer.ControllerAddress()) +
                       "</ps></message></result>";
    return config;
}

// Valid only between initSDK and releaseSDK, as the main thread is looked up in the library's
// thread manager.
std::thread::id MainThreadId() {
    std::thread::id id;
    threadtest::RunOn(
        CRtThreadManager::Instance()->GetThread(CRtThreadManager::TT_MAIN)->GetEventQueue(),
        [&] { id = std::this_thread::get_id(); });
    return id;
}

// The members' order matters: the site's configuration is built from the server, so the server is
// declared first. The sinks are members too, and the library holds pointers to them until the
// destructor's body has run.
class ManagerE2E : public testing::Test {
protected:
    ManagerE2E() : site(SiteFor(server)) {}
    ~ManagerE2E() override {
        // The library is released while the sinks and both servers still stand, so nothing can
        // call a destroyed sink. Then the client sink is taken out of the components, which are
        // reached again in the next Start.
        releaseSDK();
        ConfComponents().setConfClient(nullptr);
    }

    // initSDK and the client's settings, then site, login and lookup as the dialog does them.
    IConfManager* Start() {
        // getConfManager has a manager to give only after this call; after releaseSDK it answers
        // null.
        EXPECT_EQ(0, initSDK());
        ConfComponents().setConfClient(&clientSink);
        IConfManager* manager = getConfManager();
        EXPECT_NE(nullptr, manager);
        if (!manager) return nullptr;
        manager->SetSink(&sink);
        // Nothing of an earlier manager: no site yet.
        EXPECT_EQ(0, manager->GetSiteId());
        EXPECT_EQ(0, manager->SetSite(site.Url().c_str(), false));
        EXPECT_EQ(0, manager->Login("ann", "pa ss&word"));
        // The buffers hold 256 zeroed bytes and 255 is passed as their length, so one byte stays
        // free for a terminator.
        char subject[256] = {}, password[256] = {}, host[256] = {}, start[256] = {}, end[256] = {};
        int subjectLength = 255, passwordLength = 255, hostLength = 255, startLength = 255,
            endLength = 255, attendees = 0, needLogin = 0;
        ConfStatus status;
        EXPECT_EQ(0, manager->GetConfInfoEx("123456", subject, subjectLength, password,
                                            passwordLength, host, hostLength, start, startLength,
                                            end, endLength, status, attendees, needLogin));
        EXPECT_STREQ("Weekly", subject);
        return manager;
    }
    // Gives a zero id as long as the server has no conference or nobody is enrolled, so callers
    // can poll until GetBuffer is no longer zero. Only the first person of the first conference is
    // looked at, enough for the single client here.
    CBrenSID Participant() {
        std::vector<CRtString> conferences = server.Conferences();
        if (conferences.empty()) return CBrenSID();
        std::vector<CBrenSID> people = server.Enrolled(conferences[0]);
        return people.empty() ? CBrenSID() : people[0];
    }

    TestConfServer server;
    TestConfSite site;
    RecordingManagerSink sink;
    RecordingClientSink clientSink;
};

TEST_F(ManagerE2E, JoinLeaveAndARemovalReachTheSinksAndASecondInitialisationStartsAfresh) {
    ASSERT_TRUE(server.IsListening());
    ASSERT_TRUE(site.Started());
    IConfManager* manager = Start();
    ASSERT_NE(nullptr, manager);
    // Zero only says that the join was accepted. Its outcome comes through the sink, after the
    // site and the conference server have answered.
    ASSERT_EQ(0, manager->JoinConf("123456", "", "Nick Name"));
    ASSERT_TRUE(threadtest::WaitUntil([&] { return sink.Count() > 0; }, kJoinPatience));
    ASSERT_EQ("JoinConf 0", sink.Texts()[0]);
    EXPECT_EQ(MainThreadId(), sink.All()[0].thread);
    // The participant the server enrolled, under the name the site echoed.
    ASSERT_TRUE(threadtest::WaitUntil(
        [&] {
            for (const std::string& text : clientSink.Texts())
                if (text.compare(0, 9, "Roster 0 ") == 0) return true;
            return false;
        },
        kJoinPatience));
    // Join and leave results belong to the manager's sink. The client's sink gets the roster but
    // must not see these two as well.
    for (const std::string& text : clientSink.Texts()) {
        EXPECT_EQ(std::string::npos, text.find("JoinConference")) << text;
        EXPECT_EQ(std::string::npos, text.find("LeaveConference")) << text;
    }
    EXPECT_EQ("Nick Name",
              TestConfSite::Param(site.Object(site.Requests().size() - 1), "userName"));

    EXPECT_EQ(0, manager->LeaveConf());
    // The join's report is still in the sink at index 0, so the leave is complete when there are
    // two and stands at index 1.
    ASSERT_TRUE(threadtest::WaitUntil([&] { return sink.Count() >= 2; }, kJoinPatience));
    EXPECT_EQ("LeaveConf 0", sink.Texts()[1]);
    EXPECT_EQ(MainThreadId(), sink.All()[1].thread);

    // A fresh library: a new manager without the first one's state, and a second join.
    releaseSDK();
    EXPECT_EQ(nullptr, getConfManager());
    // Without clearing, the wait below would be met at once by the first round's reports, and
    // index 0 would be the old join.
    sink.Clear();
    // Start repeats the whole setup and also checks that the site id is zero again, so state
    // carried over from the first manager would fail there.
    IConfManager* second = Start();
    ASSERT_NE(nullptr, second);
    ASSERT_EQ(0, second->JoinConf("123456", "", "Nick Name"));
    ASSERT_TRUE(threadtest::WaitUntil([&] { return sink.Count() > 0; }, kJoinPatience));
    ASSERT_EQ("JoinConf 0", sink.Texts()[0]);
    // The roster is not checked in this round, so the test asks the server for the participant's
    // id, which the notice needs as its destination.
    CBrenSID node;
    ASSERT_TRUE(threadtest::WaitUntil([&] { return (node = Participant()).GetBuffer() != 0; },
                                      kJoinPatience));
    // The server tells the participant that it has been removed, with reason 40500. The same
    // number must reach the manager's sink as the leave result, although the client never asked to
    // leave.
    ASSERT_TRUE(server.SendTo(node, TestConfServerPdu::Encode(CBrenSvrLeaveNotifyPdu(
                                        server.ServerID(), node, node, 40500))));
    ASSERT_TRUE(sink.WaitForText("LeaveConf 40500"));
    // Called after the removal to see that leaving once more does no harm; no report is awaited,
    // and the destructor releases the library.
    second->LeaveConf();
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Created before the first test and destroyed only after the last, so it spans every
    // initialisation and release of the library.
    TestHome home;
    // The cipher library loads its settings once, keeping error state on the loading thread.
    OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr);
    return RUN_ALL_TESTS();
}
