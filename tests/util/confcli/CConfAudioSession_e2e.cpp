// Audio sessions and the telephone operations through the test conference server on
// 127.0.0.1: two conferences, each on a task thread of its own as on the library's main
// thread, their connections from a real provider, and the test's clock behind every timer.
#include <gtest/gtest.h>
#include <openssl/crypto.h>

#include <algorithm>
#include <memory>
#include <thread>

#include "Common/BrenSessionCommon/CBrenSvrAudioDataPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateSessResourceIndicationPdu.h"
#include "Common/connmgr/CRtIMConnProvider.h"
#include "support/ConfTestDoubles.h"
#include "support/FakeClock.h"
#include "support/NetworkTestUtil.h"
#include "support/TestConfServer.h"
#include "support/TestConfServerPdu.h"
#include "support/TestHome.h"
#include "support/ThreadTestUtil.h"
#include "util/confcli/CConfSession.h"
#include "util/confcli/CConference.h"

namespace {

// Both fixtures use this key. Client `a` alone creates the session, and `b` picks it up when its
// own sink reports it, so the two sides meet in one session.
const CSessionKey kAudio(RT_SESS_TYPE_VOIP_PC, 2);
// Points at the running fixture's clock, set in its constructor and cleared in its destructor.
// `WaitUntil` dereferences it without a check, so it may be called only while a fixture is alive.
FakeClock* g_clock = nullptr;
// Non-owning. A `Client` adds its thread on construction and takes it out before tearing down, so
// `WaitUntil` doesn't post to a thread that is going away.
std::vector<threadtest::TaskThread*> g_conferenceThreads;

// Moves the test's clock on in 0.2 s steps while it waits (the command connection flushes
// on it), at most aMaxSeconds of virtual time.
bool WaitUntil(const std::function<bool()>& aDone, long aMaxSeconds = 30) {
    // With the default of 30 this makes 150 steps of 0.2 s. Each first polls for up to 20 ms of
    // real time, so a condition that already holds costs no virtual time.
    for (long step = 0; step < aMaxSeconds * 5; ++step) {
        if (threadtest::WaitUntil(aDone, std::chrono::milliseconds(20))) return true;
        g_clock->Advance(CRtTimeValue(0, 200000));
        // Empty tasks act as barriers: each call returns once that thread has run it. The network
        // thread goes first, so what it hands to the conferences can run before the next check.
        nettest::OnNetwork([] {});
        for (threadtest::TaskThread* thread : g_conferenceThreads) thread->Run([] {});
    }
    // Checks once more, since the last clock step may have been the one that satisfied the
    // condition.
    return aDone();
}

// One participant with an audio session.
class Client {
public:
    explicit Client(unsigned aUser) : user(aUser) {
        g_conferenceThreads.push_back(&thread);
        Run([&] {
            provider.reset(new CRtIMConnProvider);
            IConference* made = nullptr;
            IConference::CreateInstance("audio-conf", CCmUserID(aUser, 1), 100, &sink, made);
            conf = static_cast<CConference*>(made);
            conf->SetConnProvider(provider.get());
        });
    }
    // Tears down in dependency order: the conference goes first, on its own thread, because it was
    // given a raw pointer to the provider. The provider is released only after both threads have
    // been flushed.
    ~Client() {
        g_conferenceThreads.erase(
            std::find(g_conferenceThreads.begin(), g_conferenceThreads.end(), &thread));
        Run([&] {
            if (conf) IConference::DestoryInstance(conf);
            conf = nullptr;
        });
        // Two rounds, because a task on one thread may post to the other: what the first
        // conference turn sends to the network runs in the second round.
        for (int i = 0; i < 2; ++i) {
            nettest::OnNetwork([] {});
            Run([] {});
        }
        Run([&] { provider.reset(); });
        nettest::OnNetwork([] {});
    }
    RtResult Run(std::function<void()> aFn) { return thread.Run(std::move(aFn)); }
    bool Join(const CRtString& aController) {
        Run([&] {
            CConfDetailInfo info;
            info.m_confID = "audio-conf";
            info.m_confName = "audio";
            CBrenRosterInfo me(CBrenSID(), CCmUserID(user, 1), "user", 0x10000000u, 0, "");
            CRtString controllers[] = {aController};
            conf->JoinConference(info, me, 1, controllers, 0, 0, 0, CJoinInfo());
        });
        // The wait also guards the index: `Joins()[0]` is read only once a join has been reported.
        // A refusal and a timeout both give false.
        return WaitUntil([&] { return !sink.Joins().empty(); }) && sink.Joins()[0].result == 0;
    }
    // The session of the audio key, enrolled and listening on the audio destination.
    bool EnrollAudio() {
        // Some client must have called `CreateSession` for the audio key first; otherwise no
        // session is reported and this times out.
        if (!WaitUntil([&] { return !sink.Sessions().empty(); })) return false;
        session = sink.Sessions().back();
        Run([&] {
            // The sink is attached before enrolling so that it is there to hear the result.
            session->OpenWith(&sessionSink);
            session->Enroll(0, nullptr, CSessRosterInfo(CBrenSID(), 0, "me"), 0x11);
        });
        if (!WaitUntil([&] { return !sessionSink.Events().empty(); })) return false;
        // Only the first event counts, and only its first nine characters, "Enroll(0,", because
        // the user identifier that follows differs for each client.
        if (sessionSink.Events()[0].compare(0, 9, "Enroll(0,") != 0) return false;
        Run([&] {
            // The subscription names the session's own user, which is known only after the
            // enrolment has been answered, so it can't be made earlier.
            CUpdateChannel listen(CBrenChannel(CBrenSvrAudioDataPdu::s_DestID,
                                               SessionUser(), 0, "", 0),
                                  UPDATE_TYPE_SUBSCRIBE);
            session->UpdateChannel(1, &listen);
        });
        return true;
    }
    // Usable only after `EnrollAudio` has set `session`, which is null until then.
    CBrenSID SessionUser() { return static_cast<CConfSession*>(session)->GetUserID(); }
    CBrenSID Node() {
        CBrenSID node;
        Run([&] { node = conf->GetNodeID(); });
        return node;
    }
    // Sets the conference's cipher and the session's own switch, as the session needs both. The
    // key text is fixed, so two clients that call this can decipher each other.
    void Cipher() {
        Run([&] {
            int one = 1;
            conf->SetOption(IConference::OPT_SECURITY, &one);
            conf->SetOption(IConference::OPT_SECURITY_KEY_TEXT, const_cast<char*>("one key text"));
            session->SetOption(CConfSession::OPT_ENCRYPT, &one);
        });
    }
    // From a thread of the caller's own, as the audio component sends.
    int SendFromOwnThread(const std::string& aBytes) {
        int result = -1;
        std::thread sender([&] {
            std::string copy = aBytes;
            // The session's own user is the packet's source.
            result = session->SendData(SessionUser(), DP_HIGH, 3, static_cast<unsigned>(copy.size()),
                                       reinterpret_cast<unsigned char*>(&copy[0]));
        });
        sender.join();
        return result;
    }

    unsigned user;
    // The sinks are declared before `thread` so that they are destroyed after it; a late task on
    // that thread still finds them alive.
    conftest::RecordingConfSink sink;
    conftest::RecordingSessionSink sessionSink;
    threadtest::TaskThread thread;
    std::unique_ptr<CRtIMConnProvider> provider;
    CConference* conf = nullptr;
    ISessionClient* session = nullptr;
};

// Moves virtual time on by three minutes in all, letting the network thread run after each minute
// so that timers falling due, and work they queue, are finished before the clock goes away.
void DrainNetwork() {
    for (int turn = 0; turn < 3; ++turn) {
        if (g_clock) g_clock->Advance(CRtTimeValue(60, 0));
        nettest::OnNetwork([] {});
    }
}

// `kind` picks the only data transport the server offers, `mixed` switches the server's audio
// mixing, and `ciphered` makes both clients encrypt.
struct AudioRow {
    const char* name;
    Net_Protocol_Type kind;
    bool mixed;
    bool ciphered;
};

class AudioE2E : public ::testing::TestWithParam<AudioRow> {
protected:
    AudioE2E() : serverHolder(new TestConfServer(Make(GetParam().kind))), server(*serverHolder) {
        g_clock = &clock;
    }
    ~AudioE2E() override {
        // The clients are locals of the test body and already gone here. The server follows, then
        // the network is drained while `clock` still exists. `server` must not be used after the
        // reset.
        serverHolder.reset();
        DrainNetwork();
        g_clock = nullptr;
    }
    // Static, because the constructor's initializer list calls it before the fixture is complete.
    static TestConfServer::Options Make(Net_Protocol_Type aKind) {
        TestConfServer::Options options;
        options.dataKinds = {aKind};
        return options;
    }
    bool TwoEnrolled(Client& a, Client& b) {
        if (!a.Join(server.ControllerAddress()) || !b.Join(server.ControllerAddress()))
            return false;
        // Created only after both have joined, and by one side only.
        a.Run([&] { a.conf->CreateSession(kAudio, 0, nullptr, "audio"); });
        return a.EnrollAudio() && b.EnrollAudio();
    }
    // The wire of A's audio as the server received it.
    std::vector<std::string> AudioOnTheWire(Client& a) {
        std::vector<std::string> audio;
        for (const TestConfServerLog::Entry& e : server.Entries(a.Node())) {
            // Keeps only packets the server received from this client with the audio type. The
            // bytes are as sent, so for a ciphered row they are the ciphertext.
            if (e.direction != TestConfServerLog::RECEIVED || e.type != 0xD12C) continue;
            CBrenSID src;
            CRtString bytes;
            if (TestConfServerPdu::ParseAudio(e.bytes, src, bytes)) audio.push_back(bytes);
        }
        return audio;
    }

    FakeClock clock;
    // Must stay ahead of `server`, which is bound to `*serverHolder` during construction.
    std::unique_ptr<TestConfServer> serverHolder;
    TestConfServer& server;
};

TEST_P(AudioE2E, AudioFlowsBetweenTwoClientsAndAgainAfterTheDataConnectionIsRemade) {
    const AudioRow& row = GetParam();
    if (server.DataListeners().empty()) GTEST_SKIP() << "no data listener of this kind";
    server.SetMixedAudio(row.mixed);
    Client a(601), b(602);
    ASSERT_TRUE(TwoEnrolled(a, b));
    EXPECT_TRUE(server.IsDataBound(a.Node()));
    EXPECT_TRUE(server.IsDataBound(b.Node()));
    if (row.ciphered) {
        a.Cipher();
        b.Cipher();
    }
    std::string first(160, '\0'), second(160, '\0');
    // `first` repeats the alphabet, so index 26 is 'a' again. `second` runs from 0 to 159 and so
    // begins with a zero byte, which shows that length, not a terminator, bounds the packet.
    for (size_t i = 0; i < 160; ++i) {
        first[i] = static_cast<char>('a' + i % 26);
        second[i] = static_cast<char>(i);
    }
    // A 0 here doesn't prove the packet left: a caller off the network thread gets 0 even when the
    // send fails. Its arrival at `b` is the proof.
    EXPECT_EQ(a.SendFromOwnThread(first), 0);
    ASSERT_TRUE(WaitUntil([&] { return b.sessionSink.Received().size() == 1; }));
    EXPECT_EQ(b.sessionSink.Received()[0], first);
    std::vector<std::string> wire = AudioOnTheWire(a);
    ASSERT_EQ(wire.size(), 1u);
    // Plain audio must cross unchanged and ciphered audio must differ, while `b` receives the
    // plaintext either way.
    EXPECT_EQ(wire[0] == first, !row.ciphered);

    // A lost data connection is remade a second later and bound again.
    ASSERT_TRUE(server.DropData(a.Node()));
    // Waits for the loss first; otherwise the next wait could be met by the old binding.
    EXPECT_TRUE(WaitUntil([&] { return !server.IsDataBound(a.Node()); }));
    ASSERT_TRUE(WaitUntil([&] {
        int status = 0;
        a.Run([&] { status = a.conf->GetDataTransportStatus(); });
        // Both ends must agree, since the server may count the connection as bound before the
        // client has handled the answer.
        return server.IsDataBound(a.Node()) && status == CConference::DATA_TRANSPORT_BOUND;
    }));
    EXPECT_EQ(a.SendFromOwnThread(second), 0);
    ASSERT_TRUE(WaitUntil([&] { return b.sessionSink.Received().size() == 2; }));
    EXPECT_EQ(b.sessionSink.Received()[1], second);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, AudioE2E,
    ::testing::Values(AudioRow{"Udp", NET_PROTOCOL_UDP, false, false},
                      AudioRow{"Tcp", NET_PROTOCOL_TCP, false, false},
                      AudioRow{"Rudp", NET_PROTOCOL_RUDP, false, false},
                      AudioRow{"UdpMixed", NET_PROTOCOL_UDP, true, false},
                      AudioRow{"TcpMixedCiphered", NET_PROTOCOL_TCP, true, true},
                      AudioRow{"UdpCiphered", NET_PROTOCOL_UDP, false, true},
                      AudioRow{"RudpCiphered", NET_PROTOCOL_RUDP, false, true}),
    [](const ::testing::TestParamInfo<AudioRow>& aInfo) { return std::string(aInfo.param.name); });

class TelephoneE2E : public ::testing::Test {
protected:
    TelephoneE2E() : serverHolder(new TestConfServer), server(*serverHolder) { g_clock = &clock; }
    ~TelephoneE2E() override {
        serverHolder.reset();
        DrainNetwork();
        g_clock = nullptr;
    }
    FakeClock clock;
    std::unique_ptr<TestConfServer> serverHolder;
    TestConfServer& server;
};

TEST_F(TelephoneE2E, TelephoneServerPhonesAndSessionDataGoThroughTheServer) {
    Client a(701), b(702);
    ASSERT_TRUE(a.Join(server.ControllerAddress()));
    ASSERT_TRUE(b.Join(server.ControllerAddress()));
    a.Run([&] { a.conf->CreateSession(kAudio, 0, nullptr, "audio"); });
    ASSERT_TRUE(a.EnrollAudio());
    ASSERT_TRUE(b.EnrollAudio());
    unsigned char data[] = {'t', 'c', 's', 0, 9};
    // Refused because the conference doesn't yet know the telephone server's identifier.
    a.Run([&] { EXPECT_EQ(a.conf->Send2TCSData(sizeof(data), data), RT_ERROR_INVALID_STATE); });

    // The telephone server's resource, as the server hands it to the audio session.
    CBrenResource resource;
    resource.Reset(RESOURCE_TYPE(32), "tcs", 0, 0, 0);
    // Twelve bytes hold the identifier's wire form: four for its packed fields and eight for the
    // virtual IP.
    CRtMessageBlock id(12);
    server.TelephoneServerID().Encode(id);
    CRtString idBytes = id.FlattenChained();
    memcpy(resource.m_value, idBytes.data(), idBytes.size());
    CUpdateResource update(UPDATE_TYPE_ADD, resource);
    ASSERT_TRUE(server.SendTo(a.Node(), TestConfServerPdu::Encode(
                                            CBrenSvrUpdateSessResourceIndicationPdu(
                                                server.ServerID(), a.SessionUser(), 1, &update))));
    ASSERT_TRUE(WaitUntil([&] {
        CBrenSID tcs;
        a.Run([&] { tcs = a.conf->GetTCSPortID(); });
        return tcs == server.TelephoneServerID();
    }));
    // The audio data connection reports its channel on its own time, before or after this.
    EXPECT_TRUE(WaitUntil([&] {
        const std::vector<std::string> events = a.sessionSink.Events();
        return std::count(events.begin(), events.end(), "Resource(1)") == 1;
    }));
    a.Run([&] { EXPECT_EQ(a.conf->Send2TCSData(sizeof(data), data), 0); });
    EXPECT_TRUE(WaitUntil([&] {
        // The length is given explicitly because the fourth byte is zero and would cut the string
        // to "tcs".
        return a.sink.Count("TCSData(" + std::string(reinterpret_cast<char*>(data), 5) + ")") == 1;
    }));

    CPhoneInfo phone;
    phone.m_phoneId = CBrenSID(CBrenSID::IType(2), 7, 90, 0, 0);
    phone.m_phoneNumber = "5550100";
    phone.m_name = "desk";
    size_t before = 0;
    b.Run([&] { before = b.conf->GetParticipants().size(); });
    a.Run([&] { EXPECT_EQ(a.conf->InvitePhones({phone}), 0); });
    EXPECT_TRUE(WaitUntil([&] { return a.sink.Count("PhoneConfirm(0,5550100)") == 1; }));
    EXPECT_TRUE(WaitUntil([&] { return b.sink.Count("Phone(0,5550100)") == 1; }));
    // The roster is read only after the phone event has arrived, so the count is settled: one more
    // after the invitation, back to `before` after the ejection.
    b.Run([&] { EXPECT_EQ(b.conf->GetParticipants().size(), before + 1); });
    a.Run([&] { EXPECT_EQ(a.conf->EjectPhone(phone), 0); });
    EXPECT_TRUE(WaitUntil([&] { return b.sink.Count("Phone(1,5550100)") == 1; }));
    b.Run([&] { EXPECT_EQ(b.conf->GetParticipants().size(), before); });
    a.Run([&] { EXPECT_EQ(a.conf->CancelInvitePhone("5550101"), 0); });
    EXPECT_TRUE(
        WaitUntil([&] { return server.Count(a.Node(), TestConfServerLog::RECEIVED, 511) == 1; }));

    a.Run([&] {
        EXPECT_EQ(a.conf->InviteH323User("10.0.0.1", "10.0.0.2", "room",
                                         static_cast<IConference::InviteType>(1)),
                  0);
    });
    EXPECT_TRUE(WaitUntil([&] {
        // Any event with this prefix passes; the result it carries isn't checked.
        for (const std::string& e : a.sink.Events())
            if (e.compare(0, 5, "H323(") == 0) return true;
        return false;
    }));

    // Data of the audio session other than raw audio travels as session data.
    std::string text = "not audio";
    CBrenSID userB = b.SessionUser();
    a.Run([&] {
        // Flag 1 instead of 3 is what routes these bytes away from the audio path.
        EXPECT_EQ(a.session->SendData(userB, DP_NORMAL, 1, static_cast<unsigned>(text.size()),
                                      reinterpret_cast<unsigned char*>(&text[0])),
                  0);
    });
    EXPECT_TRUE(WaitUntil([&] { return b.sessionSink.Received().size() == 1; }));
    EXPECT_EQ(b.sessionSink.Received()[0], text);
    // Needs no wait: `b` already has the data, so it has passed through the server.
    EXPECT_EQ(server.Count(a.Node(), TestConfServerLog::RECEIVED, 209), 1u);
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // The cipher library sets itself up once, keeping state of the thread that does it; that
    // is this thread, which ends, rather than the network thread, which never does.
    OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr);
    // Lives until `RUN_ALL_TESTS` has returned, so it covers every test.
    TestHome home;
    return RUN_ALL_TESTS();
}
