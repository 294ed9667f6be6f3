// A conference's shared-data session on the real shared-data service: the conference joins
// through the test conference server, whose controller answers the shared-data group ping
// with the test shared-data server (a process of its own: a process has one file cache), and
// the session's block goes to that server, is confirmed, and comes back. The conference runs
// on the library's main thread, as in the library, with the real clock.
#include <gtest/gtest.h>
#include <openssl/crypto.h>

#include <cstdio>
#include <memory>
#include <string>

#include "Common/connmgr/CRtIMConnProvider.h"
#include "Common/sdcommon/CSDService.h"
#include "support/ConfTestDoubles.h"
#include "support/PeerProgram.h"
#include "support/ShareDataFixture.h"
#include "support/TestConfServer.h"
#include "support/TestHome.h"
#include "support/TestProviderController.h"
#include "support/TestSDServer.h"  // its server number, which the ping names
#include "support/ThreadTestUtil.h"
#include "util/confcli/CConfSDSession.h"
#include "util/confcli/CConference.h"

namespace {

using std::chrono::seconds;

const CSessionKey kFiles(RT_SESS_TYPE_FILETRANSFER, 5);

IRtEventQueue* Main() {
    static CRtThread* thread = threadtest::StartMainThreadLikeTheLibrary();
    return thread->GetEventQueue();
}

void OnMain(std::function<void()> aFn) { threadtest::RunOn(Main(), std::move(aFn)); }

TEST(SDSessionOnTheRealService, ABlockSharedThroughTheSessionReachesTheServerAndComesBack) {
    PeerProgram sdProgram("test_sd_server", {});
    const std::string line = sdProgram.LineStartingWith("test_sd_server", seconds(10));
    unsigned int port = 0;
    ASSERT_EQ(sscanf(line.c_str(), "test_sd_server server=127.0.0.1:%u", &port), 1) << line;
    const TransportAddress sd("127.0.0.1", static_cast<unsigned short>(port), NET_PROTOCOL_TCP);
    TestConfServer confServer;
    confServer.Controller().AnswerSDGroupPing(0, TestSDServer::SERVER_NUMBER, {sd}, sd);
    ISDService::SetMaker(&CSDService::Make);

    conftest::RecordingConfSink sink;
    conftest::RecordingSessionSink sessionSink;
    sdtest::RecordingShareSink shareSink;
    std::unique_ptr<CRtIMConnProvider> provider;
    CConference* conf = nullptr;
    OnMain([&] {
        provider.reset(new CRtIMConnProvider);
        IConference* made = nullptr;
        IConference::CreateInstance("sd-conf", CCmUserID(901, 1), 100, &sink, made);
        conf = static_cast<CConference*>(made);
        conf->SetConnProvider(provider.get());
        CConfDetailInfo info;
        info.m_confID = "sd-conf";
        info.m_confName = "sd";
        CBrenRosterInfo me(CBrenSID(), CCmUserID(901, 1), "user", 0x10000000u, 0, "");
        CRtString controller = confServer.ControllerAddress();
        conf->JoinConference(info, me, 1, &controller, 0, 0, 0, CJoinInfo());
    });
    ASSERT_TRUE(threadtest::WaitUntil([&] { return !sink.Joins().empty(); }, seconds(30)));

    CConfSDSession* session = nullptr;
    OnMain([&] { conf->CreateSession(kFiles, 0, nullptr, "files"); });
    ASSERT_TRUE(threadtest::WaitUntil(
        [&] {
            for (ISessionClient* s : sink.Sessions())
                if (static_cast<CConfSession*>(s)->GetSessionKey().m_wType == kFiles.m_wType)
                    session = static_cast<CConfSDSession*>(s);
            return session != nullptr;
        },
        seconds(30)));
    OnMain([&] {
        session->OpenWith(&sessionSink);
        session->OpenWithShareSink(&shareSink);
        session->Enroll(0, nullptr, CSessRosterInfo(CBrenSID(), 0, "me"), 0);
    });
    // The session is enrolled once the conference's group has joined the shared-data server.
    ASSERT_TRUE(threadtest::WaitUntil([&] { return !sessionSink.Events().empty(); }, seconds(30)));
    EXPECT_EQ(sessionSink.Events()[0].compare(0, 9, "Enroll(0,"), 0) << sessionSink.Events()[0];

    unsigned int file = 0;
    std::string block(10000, 'x');
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 13 + 5);
    int sent = -1;
    OnMain([&] {
        session->AllocFileHandle(file, "deck.pdf", 1, 2);
        sent = session->SendShareData(file, 1, static_cast<unsigned int>(block.size()),
                                      reinterpret_cast<unsigned char*>(&block[0]), 1);
    });
    EXPECT_EQ(sent, 0);
    const std::string confirmed = "Share(" + std::to_string(file) + ",1,0)";
    ASSERT_TRUE(threadtest::WaitUntil(
        [&] {
            for (const std::string& what : shareSink.Whats())
                if (what == confirmed) return true;
            return false;
        },
        seconds(30)))
        << "the server never confirmed the block";

    OnMain(
        [&] { session->RetrieveShareData(file, 1, 1, IShareData::RETRIVE_PRIVILEDGE_NORMAL, 1); });
    const std::string retrieved = "Retrieve(" + std::to_string(file) + ",1,10000)";
    ASSERT_TRUE(threadtest::WaitUntil(
        [&] {
            for (const sdtest::Confirm& c : shareSink.Confirms())
                if (c.what == retrieved) return c.data == block;
            return false;
        },
        seconds(30)));

    // The conference gives its group back; the service then stops as after a final leave.
    OnMain([&] {
        IConference::DestoryInstance(conf);
        EXPECT_EQ(CSDService::Instance()->GetGroupCount(), 0u);
        CSDService::Instance()->StopService();
    });
    OnMain([&] { provider.reset(); });
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr);
    TestHome home;
    Main();
    return RUN_ALL_TESTS();
}
