// The session's requests made on a thread other than the conference's, as the video component
// makes them on the application's thread, while the conference thread sends on the same
// command connection: each reaches the test conference server on 127.0.0.1 once and whole,
// a session that is not enrolled refuses at once, and a request that finds its session
// detached when its turn comes is dropped with a log line.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "Common/BrenSessionCommon/CBrenSvrUpdateSessChannelPdu.h"
#include "support/ConferenceE2E.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"
#include "util/confcli/CConfVideoSession.h"

namespace {

using namespace confe2e;
const CSessionKey kVideo(RT_SESS_TYPE_VIDEO, 4);

// One request of the session, by the PDU type it goes out as.
struct Request {
    unsigned short type;
    std::function<int(CConfSession&, unsigned)> call;  // the call's ordinal as its argument
};

class SessionThreadsE2E : public ConferenceE2E {
protected:
    // Joins A and hands back its video session, opened and, when aEnrol, enrolled with a video
    // channel of its own; notes the session user (read on the conference thread) and that
    // channel.
    CConfSession* VideoSession(bool aEnrol) {
        if (a.Join(server.ControllerAddress()) != 0 || !a.Joined()) return nullptr;
        node = a.Node();
        a.Run([&] { a.conf->CreateSession(kVideo, 0, nullptr, "video"); });
        CConfSession* session = nullptr;
        if (!WaitUntil([&] { return (session = Find()) != nullptr; })) return nullptr;
        a.Run([&] { session->OpenWith(&sink); });
        if (!aEnrol) return session;
        a.Run([&] { session->Enroll(0, nullptr, CSessRosterInfo(CBrenSID(), 0, "me"), 0); });
        if (!WaitUntil([&] { return !sink.Events().empty(); }) ||
            session->GetStatus() != SESSION_STATUS_ENROLLED)
            return nullptr;
        user = a.Get<CBrenSID>([&] { return session->GetUserID(); });
        CUpdateChannel add(
            CBrenChannel(CBrenSID(), user, CConfVideoSession::kVideoChannelType, "video", 0),
            UPDATE_TYPE_ADD);
        a.Run([&] { EXPECT_EQ(session->UpdateChannel(1, &add), 0); });
        WaitUntil([&] {
            for (const CBrenChannel& c :
                 server.Channels("e2e-conf", session->GetSessionKey().m_wID))
                if (c.m_type == CConfVideoSession::kVideoChannelType) channel = c;
            return channel.m_channelId.IsValid();
        });
        return channel.m_channelId.IsValid() ? session : nullptr;
    }
    CConfSession* Find() {
        for (ISessionClient* s : a.sink.Sessions())
            if (static_cast<CConfSession*>(s)->GetSessionKey().m_wType == kVideo.m_wType)
                return static_cast<CConfSession*>(s);
        return nullptr;
    }
    // The session's requests: the subscriptions to the channel as a video opens and closes, a
    // resource, the session's roster entry and user status, and the user query.
    std::vector<Request> Requests() {
        const CBrenChannel video = channel;
        const CBrenSID self = user, own = node;
        return {
            {213,
             [video](CConfSession& s, unsigned i) {
                 CUpdateChannel update(video,
                                       i % 2 ? UPDATE_TYPE_UNSUBSCRIBE : UPDATE_TYPE_SUBSCRIBE);
                 return s.UpdateChannel(1, &update);
             }},
            {206,
             [own](CConfSession& s, unsigned i) {
                 CBrenResource resource;
                 resource.m_ownerId = own.GetBuffer();
                 resource.SetValue(i);
                 CUpdateResource update(i ? UPDATE_TYPE_MODIFY : UPDATE_TYPE_ADD, resource);
                 return s.UpdateResource(1, &update);
             }},
            {207, [self](CConfSession& s,
                         unsigned i) { return s.UpdateRoster(CSessRosterInfo(self, i, "me")); }},
            {208, [own, self](CConfSession& s,
                              unsigned i) { return s.SetUseStatus(i, i + 1, own, self); }},
            {210, [own](CConfSession& s, unsigned) { return s.QueryUserID(own); }},
        };
    }
    size_t Received(unsigned short aType) {
        return server.Count(node, TestConfServerLog::RECEIVED, aType);
    }

    conftest::RecordingSessionSink sink;  // outlives the conference
    Client a{801};
    CBrenSID node, user;
    CBrenChannel channel;
};

TEST_F(SessionThreadsE2E, RequestsFromAnotherThreadReachTheServerWhileTheConferenceSends) {
    CConfSession* session = VideoSession(true);
    ASSERT_NE(session, nullptr);
    const std::vector<Request> requests = Requests();
    const unsigned kEach = 40;
    std::atomic<bool> started{false}, done{false};
    std::vector<int> results;
    std::thread worker([&] {
        started = true;
        for (unsigned i = 0; i < kEach; ++i)
            for (const Request& r : requests) results.push_back(r.call(*session, i));
        done = true;
    });
    // The conference thread sends on the same connection while the worker makes its calls, few
    // enough times that the server's log of the participant (its last 4096 PDUs) keeps them.
    const size_t kMaxSent = 1000;
    size_t sent = 0;
    a.Run([&] {
        threadtest::WaitUntil([&] { return started.load(); });
        std::string bytes = "frame";
        while (!done && sent < kMaxSent) {
            EXPECT_EQ(session->SendData(user, DP_NORMAL, 1, static_cast<unsigned>(bytes.size()),
                                        reinterpret_cast<unsigned char*>(&bytes[0])),
                      0);
            ++sent;
        }
    });
    worker.join();
    EXPECT_EQ(results, std::vector<int>(kEach * requests.size(), 0));
    for (const Request& r : requests) {
        const size_t expected = r.type == 213 ? kEach + 1 : kEach;  // 213: and the channel's add
        EXPECT_TRUE(WaitUntil([&] { return Received(r.type) == expected; }))
            << r.type << ": " << Received(r.type);
    }
    EXPECT_TRUE(WaitUntil([&] { return Received(209) == sent; }))
        << Received(209) << " of " << sent;
    // Every subscription went out whole, with the session user as its requester.
    size_t subscriptions = 0;
    for (const TestConfServerLog::Entry& e : server.Entries(node)) {
        if (e.direction != TestConfServerLog::RECEIVED || e.type != 213) continue;
        CRtAutoPtr<CBrenSvrPduBase> pdu = TestConfServerPdu::DecodeRequest(e.bytes);
        ASSERT_TRUE(pdu.Get());
        auto& update = static_cast<CBrenSvrUpdateSessChannelPdu&>(*pdu.Get());
        ASSERT_EQ(update.GetNumChannel(), 1u);
        const CUpdateChannel& c = update.GetUpdateChannels()[0];
        EXPECT_EQ(c.m_requester, user);
        if (c.m_action == UPDATE_TYPE_ADD) continue;
        EXPECT_EQ(c.m_channel.m_channelId, channel.m_channelId);
        EXPECT_EQ(c.m_action, subscriptions % 2 ? UPDATE_TYPE_UNSUBSCRIBE : UPDATE_TYPE_SUBSCRIBE);
        ++subscriptions;
    }
    EXPECT_EQ(subscriptions, kEach);
}

TEST_F(SessionThreadsE2E, ASessionNotEnrolledRefusesEveryRequestOnTheCallersThread) {
    CConfSession* session = VideoSession(false);
    ASSERT_NE(session, nullptr);
    const std::vector<Request> requests = Requests();
    std::vector<int> results;
    std::thread worker([&] {
        for (const Request& r : requests) results.push_back(r.call(*session, 0));
    });
    worker.join();
    EXPECT_EQ(results, std::vector<int>(requests.size(), RT_ERROR_INVALID_STATE));
    Advance(400000);
    for (const Request& r : requests) EXPECT_EQ(Received(r.type), 0u) << r.type;
}

TEST_F(SessionThreadsE2E, ARequestThatFindsItsSessionDetachedIsDroppedAndLogged) {
    CConfSession* session = VideoSession(true);
    ASSERT_NE(session, nullptr);
    const std::vector<Request> requests = Requests();
    LogCapture log;
    std::vector<int> results;
    // The requests wait for the conference thread, which detaches the session first.
    a.Run([&] {
        std::thread worker([&] {
            for (const Request& r : requests) results.push_back(r.call(*session, 1));
        });
        worker.join();
        EXPECT_EQ(session->Detach(0), 0);
    });
    EXPECT_EQ(results, std::vector<int>(requests.size(), 0));
    ASSERT_TRUE(WaitUntil([&] { return Received(205) == 1; }));
    Turn();
    for (const Request& r : requests)
        EXPECT_EQ(Received(r.type), r.type == 213 ? 1u : 0u) << r.type;
    EXPECT_TRUE(
        log.InfoHas("CConfSession::UpdateChannel, failed on the conference thread: "
                    "result=10015"))
        << log.Info();
}

// The session user is the conference thread's to read: only there is it written into the
// caller's array; another thread's array is only read, and its copy carries the requester.
TEST_F(SessionThreadsE2E, OnlyTheConferenceThreadsCallerGetsTheRequesterWrittenBack) {
    CConfSession* session = VideoSession(true);
    ASSERT_NE(session, nullptr);
    CUpdateChannel here(channel, UPDATE_TYPE_SUBSCRIBE), there(channel, UPDATE_TYPE_SUBSCRIBE);
    const CBrenSID before = there.m_requester;
    ASSERT_NE(before, user);
    a.Run([&] { EXPECT_EQ(session->UpdateChannel(1, &here), 0); });
    std::thread([&] { EXPECT_EQ(session->UpdateChannel(1, &there), 0); }).join();
    EXPECT_EQ(here.m_requester, user);
    EXPECT_EQ(there.m_requester, before);
    ASSERT_TRUE(WaitUntil([&] { return Received(213) == 3; }));
    std::vector<TestConfServerLog::Entry> entries = server.Entries(node);
    for (const TestConfServerLog::Entry& e : entries) {
        if (e.direction != TestConfServerLog::RECEIVED || e.type != 213) continue;
        CRtAutoPtr<CBrenSvrPduBase> pdu = TestConfServerPdu::DecodeRequest(e.bytes);
        ASSERT_TRUE(pdu.Get());
        EXPECT_EQ(static_cast<CBrenSvrUpdateSessChannelPdu&>(*pdu.Get())
                      .GetUpdateChannels()[0]
                      .m_requester,
                  user);
    }
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    TestHome home;
    return RUN_ALL_TESTS();
}
