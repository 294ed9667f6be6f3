#include "util/confcli/CConfAudioSession.h"

#include <gtest/gtest.h>
#include <openssl/crypto.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "Common/BrenSessionCommon/CBrenSvrAudioCombineData.h"
#include "Common/BrenSessionCommon/CBrenSvrAudioDataPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrSessionCreateIndicatePdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateSessResourceIndicationPdu.h"
#include "support/ConferenceHarness.h"
#include "support/LogCapture.h"

namespace {

using conftest::FakeConfConnection;
using H = ConferenceHarness;
const CSessionKey kAudio(RT_SESS_TYPE_VOIP_PC, 1);
const CBrenSID kUser(CBrenSID::IType(2), 5, 10, 1, 0);
const CBrenSID kPeer(CBrenSID::IType(2), 5, 11, 1, 0);
const TransportAddress kTcpData = H::Tcp("127.0.0.1", 9300);

// The sink the component would be: it records where each packet arrived, and may act from
// inside the delivery.
class AudioSink : public conftest::RecordingSessionSink {
public:
    void OnReceiveData(const CBrenSID& aSrc, const CBrenSID& aDst, DATA_Priority aPriority,
                       unsigned int aFlag, unsigned int aLength, unsigned char* aData) override {
        onNetwork.store(pthread_equal(pthread_self(), nettest::NetworkThread()->GetThreadId()) !=
                        0);
        if (inside) inside();
        conftest::RecordingSessionSink::OnReceiveData(aSrc, aDst, aPriority, aFlag, aLength,
                                                      aData);
    }
    std::function<void()> inside;
    std::atomic<bool> onNetwork{false};
};

CRtString Bytes(size_t aLength, char aFirst = 'a') {
    CRtString bytes(std::string(aLength, '\0'));
    for (size_t i = 0; i < aLength; ++i) bytes[i] = static_cast<char>(aFirst + i % 23);
    return bytes;
}

// An enrolled conference whose audio session has enrolled over a bound data connection and
// listens on the audio destination.
class AudioSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The cipher library sets itself up once, keeping state of the thread that does it;
        // that is this thread, which ends, rather than the network thread, which never does.
        OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr);
        h.JoinToEnrolled({kTcpData});
        h.Deliver(TestConfServerPdu::Encode(CBrenSvrSessionCreateIndicatePdu(
            H::Server(), H::Node(), H::TopServer(), H::Node(11), kAudio, "", CBrenSID(),
            CBrenSID(), CBrenSID())));
        session = h.sink.sessions.back();
        h.Run([&] {
            session->OpenWith(&sink);
            session->Enroll(0, nullptr, CSessRosterInfo(), 0);
        });
        // The data connection comes first: no enrol request before it is bound.
        EXPECT_EQ(h.command.CountOfType(201), 0u);
        data.reset(new FakeConfConnection(kTcpData, 1));
        h.Run([&] { h.provider.Answer(data.get()); });
        h.DeliverData(*data, TestConfServerPdu::BuildBindDataChannelResponse(H::Server(),
                                                                            H::Node(), 0));
        h.Poke();
        EXPECT_EQ(h.command.CountOfType(201), 1u);
        h.Deliver(TestConfServerPdu::BuildSessionEnrollResponse(H::Server(), H::Node(), kAudio,
                                                                kUser, 0));
        CUpdateChannel listen(CBrenChannel(CBrenSvrAudioDataPdu::s_DestID, kUser, 0, "", 0),
                              UPDATE_TYPE_SUBSCRIBE);
        h.Run([&] { EXPECT_EQ(session->UpdateChannel(1, &listen), 0); });
    }
    void TearDown() override {
        h.Release();
        data.reset();
    }
    int Send(const CRtString& aBytes, unsigned aFlag = 3) {
        CRtString copy = aBytes;
        return session->SendData(kPeer, DP_HIGH, aFlag, static_cast<unsigned>(copy.size()),
                                 reinterpret_cast<unsigned char*>(&copy[0]));
    }
    void Cipher(bool aConference, bool aSession) {
        h.Run([&] {
            int on = aConference ? 1 : 0;
            h.conf->SetOption(IConference::OPT_SECURITY, &on);
            if (aConference)
                h.conf->SetOption(IConference::OPT_SECURITY_KEY_TEXT,
                                  const_cast<char*>("one key text"));
            int encrypt = aSession ? 1 : 0;
            session->SetOption(CConfSession::OPT_ENCRYPT, &encrypt);
        });
    }
    CRtString LastAudio() {
        CBrenSID src;
        CRtString audio;
        TestConfServerPdu::ParseAudio(data->LastOfType(0xD12C), src, audio);
        return audio;
    }
    void DeliverAudio(const CRtString& aAudio) {
        h.DeliverData(*data, TestConfServerPdu::Encode(CBrenSvrAudioDataPdu(kPeer, aAudio)));
    }

    AudioSink sink;  // outlives the conference
    std::unique_ptr<FakeConfConnection> data;
    H h;
    ISessionClient* session = nullptr;
};

TEST_F(AudioSessionTest, TheFactoryMakesTheAudioSessionThatNeedsTheDataConnection) {
    EXPECT_NE(dynamic_cast<CConfAudioSession*>(session), nullptr);
    EXPECT_EQ(sink.Events().front(), "Enroll(0," + std::to_string(kUser.GetBuffer()) + ")");
}

// Where the caller stands decides what it hears: another thread waits for the network
// thread and gets 0 even when that send failed; the network thread gets the send's result.
struct SendRow {
    const char* name;
    bool fromNetwork;
    bool dataConnectionLost;
    int expected;
    size_t packets;
};

class AudioSendTable : public AudioSessionTest, public ::testing::WithParamInterface<SendRow> {};

TEST_P(AudioSendTable, RawAudioIsSentOnTheNetworkThread) {
    const SendRow& row = GetParam();
    if (row.dataConnectionLost) {
        nettest::OnNetwork([&] { data->PeerClose(); });
        h.Poke();
    }
    const CRtString audio = Bytes(160);
    int result = -1;
    if (row.fromNetwork)
        nettest::OnNetwork([&] { result = Send(audio); });
    else
        result = Send(audio);  // the test's own thread stands for the audio thread
    EXPECT_EQ(result, row.expected);
    // The call returned only after the send: nothing is left in flight.
    EXPECT_EQ(data->CountOfType(0xD12C), row.packets);
    if (row.packets) {
        EXPECT_EQ(LastAudio(), audio);
        CBrenSID src;
        CRtString ignored;
        TestConfServerPdu::ParseAudio(data->LastOfType(0xD12C), src, ignored);
        EXPECT_EQ(src, kPeer);
    }
    EXPECT_EQ(h.command.CountOfType(0xD12C), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Callers, AudioSendTable,
    ::testing::Values(SendRow{"OtherThreadSent", false, false, RT_OK, 1},
                      SendRow{"OtherThreadFailedSendStillReturnsZero", false, true, RT_OK, 0},
                      SendRow{"NetworkThreadSent", true, false, RT_OK, 1},
                      SendRow{"NetworkThreadGetsTheFailure", true, true, RT_ERROR_INVALID_STATE,
                              0}),
    [](const ::testing::TestParamInfo<SendRow>& aInfo) { return std::string(aInfo.param.name); });

TEST_F(AudioSessionTest, BadSendsAreRefusedAndOtherFlagsTravelAsSessionData) {
    unsigned char one = 1;
    EXPECT_EQ(session->SendData(kPeer, DP_HIGH, 3, 0, &one), RT_ERROR_INVALID_ARG);
    EXPECT_EQ(session->SendData(kPeer, DP_HIGH, 3, 1, nullptr), RT_ERROR_INVALID_ARG);
    h.Run([&] { EXPECT_EQ(Send(Bytes(20), 1), 0); });
    EXPECT_EQ(h.command.CountOfType(209), 1u);
    EXPECT_EQ(data->CountOfType(0xD12C), 0u);
    h.Run([&] { session->Detach(0); });
    EXPECT_EQ(Send(Bytes(160)), RT_ERROR_INVALID_STATE);
    EXPECT_EQ(data->CountOfType(0xD12C), 0u);
}

TEST_F(AudioSessionTest, ReceivedAudioReachesTheSinkOnTheNetworkThreadWithoutALogLine) {
    const CRtString audio = Bytes(160, 'k');
    LogCapture log;
    DeliverAudio(audio);
    CRtMessageBlock packet(static_cast<unsigned>(audio.size()), audio.data(), 0,
                           static_cast<unsigned>(audio.size()));
    MIX_SELECTED_CHANNEL channel;
    channel.m_pPacket = &packet;
    h.DeliverData(*data, TestConfServerPdu::Encode(CBrenSvrAudioCombineData(
                             kPeer, voip_Speaker_Channel_id, &channel, 1)));
    EXPECT_EQ(sink.Received(), (std::vector<std::string>{audio, audio}));
    EXPECT_TRUE(sink.onNetwork.load());
    EXPECT_FALSE(log.InfoHas("OnReceiveData"));
}

TEST_F(AudioSessionTest, ASinkMayOpenTheSessionAgainFromInsideADelivery) {
    sink.inside = [&] { session->OpenWith(&sink); };
    DeliverAudio(Bytes(160));
    EXPECT_EQ(sink.Received().size(), 1u);
}

// Security: the wire differs from the plaintext and the same conference deciphers it back;
// without the conference's cipher nothing goes out and nothing comes in.
TEST_F(AudioSessionTest, CipheredAudioRoundTripsAndAFailedCipherDropsThePacket) {
    const CRtString plain = Bytes(160, 'p');
    Cipher(true, true);
    EXPECT_EQ(Send(plain), 0);
    CRtString wire = LastAudio();
    ASSERT_EQ(wire.size(), plain.size());
    EXPECT_NE(wire, plain);
    DeliverAudio(wire);
    EXPECT_EQ(sink.Received(), std::vector<std::string>{plain});

    Cipher(false, true);  // the session ciphers, the conference cannot
    int onNetwork = 0;
    nettest::OnNetwork([&] { onNetwork = Send(plain); });
    EXPECT_TRUE(RT_FAILED(onNetwork));
    EXPECT_EQ(data->CountOfType(0xD12C), 1u);
    DeliverAudio(wire);
    EXPECT_EQ(sink.Received().size(), 1u);
}

// Packets of any length decipher whole, also after the buffer was cleared between them.
TEST_F(AudioSessionTest, CipheredPacketsOfEveryLengthRoundTrip) {
    Cipher(true, true);
    std::vector<std::string> expected;
    for (size_t length : {1u, 160u, 4000u, 7u, 8000u}) {
        CRtString plain = Bytes(length, 'c');
        ASSERT_EQ(Send(plain), 0);
        DeliverAudio(LastAudio());
        expected.push_back(plain);
    }
    EXPECT_TRUE(sink.Received() == expected);
}

TEST_F(AudioSessionTest, AudioWithoutASinkIsDropped) {
    h.Run([&] { session->OpenWith(nullptr); });
    LogCapture log;
    DeliverAudio(Bytes(160));
    EXPECT_TRUE(log.ErrorHas("m_sessSink"));
    EXPECT_TRUE(sink.Received().empty());
}

// The telephone server's identifier: the first type-32 record of a list decides, and the
// sink hears every record.
struct ResourceRow {
    const char* name;
    std::vector<std::pair<CUpdateType, CBrenSID> > updates;  // all of type 32
    CBrenSID before;
    CBrenSID after;
    int send;
};

const CBrenSID kTcs(CBrenSID::IType(4), 7, 1, 0, 0);
const CBrenSID kTcs2(CBrenSID::IType(4), 8, 1, 0, 0);
const CBrenSID kNoValidId(CBrenSID::IType(3), 7, 1, 0, 0);  // type 3 needs a virtual IP

class AudioResourceTable : public AudioSessionTest,
                           public ::testing::WithParamInterface<ResourceRow> {};

TEST_P(AudioResourceTable, TheFirstTelephoneServerRecordDecides) {
    const ResourceRow& row = GetParam();
    h.Run([&] { h.conf->SetTCSPortID(row.before); });
    std::vector<CUpdateResource> updates;
    CBrenResource other;
    other.Reset(RESOURCE_TYPE(8), "as", 1, 0, 0);
    updates.push_back(CUpdateResource(UPDATE_TYPE_ADD, other));
    for (const auto& u : row.updates) {
        CBrenResource r;
        r.Reset(RESOURCE_TYPE(32), "tcs", 0, 0, 0);
        // The identifier's wire form, written by hand: an invalid one must reach the session.
        memset(r.m_value, 0, sizeof(r.m_value));
        unsigned int buffer = u.second.GetBuffer();
        long long vip = u.second.GetVirtualIP();
        for (int b = 0; b < 4; ++b) r.m_value[b] = static_cast<unsigned char>(buffer >> (8 * b));
        for (int b = 0; b < 8; ++b)
            r.m_value[4 + b] = static_cast<unsigned char>(static_cast<unsigned long long>(vip) >>
                                                          (8 * b));
        updates.push_back(CUpdateResource(u.first, r));
    }
    h.Deliver(TestConfServerPdu::Encode(CBrenSvrUpdateSessResourceIndicationPdu(
        H::Server(), kUser, static_cast<unsigned short>(updates.size()), updates.data())));
    EXPECT_EQ(sink.Events().back(), "Resource(" + std::to_string(updates.size()) + ")");
    EXPECT_EQ(h.Get<unsigned>([&] { return h.conf->GetTCSPortID().GetBuffer(); }),
              row.after.GetBuffer());
    unsigned char bytes[] = {1, 2, 3};
    EXPECT_EQ(h.Get<int>([&] { return h.conf->Send2TCSData(3, bytes); }), row.send);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, AudioResourceTable,
    ::testing::Values(
        ResourceRow{"AddStoresTheFirstOnly",
                    {{UPDATE_TYPE_ADD, kTcs}, {UPDATE_TYPE_ADD, kTcs2}}, CBrenSID(), kTcs, 0},
        ResourceRow{"ModifyStoresTheNewOne", {{UPDATE_TYPE_MODIFY, kTcs2}}, kTcs, kTcs2, 0},
        ResourceRow{"DeleteClears", {{UPDATE_TYPE_DELETE, kTcs}, {UPDATE_TYPE_ADD, kTcs2}}, kTcs,
                    CBrenSID(), RT_ERROR_INVALID_STATE},
        ResourceRow{"NoTelephoneServerChangesNothing", {}, CBrenSID(), CBrenSID(),
                    RT_ERROR_INVALID_STATE},
        ResourceRow{"AnInvalidIdentifierLeavesTheSendRefused", {{UPDATE_TYPE_ADD, kNoValidId}},
                    CBrenSID(), kNoValidId, RT_ERROR_INVALID_STATE}),
    [](const ::testing::TestParamInfo<ResourceRow>& aInfo) {
        return std::string(aInfo.param.name);
    });

// Clearing the session while another thread sends ciphered audio frees the buffer only
// between packets (the sanitizer build watches the buffer).
TEST_F(AudioSessionTest, ClearingWhileAnotherThreadSendsLeavesEveryPacketWhole) {
    Cipher(true, true);
    std::atomic<bool> stop{false};
    std::thread sender([&] {
        CRtString plain = Bytes(160);
        for (int i = 0; i < 2000 && !stop; ++i) Send(plain);
    });
    for (int round = 0; round < 20; ++round) {
        h.Run([&] {
            session->Detach(0);
            // Enrolled again at once, as a component that rejoins would be.
        });
        h.Run([&] {
            session->Enroll(0, nullptr, CSessRosterInfo(), 0);
        });
        h.Deliver(TestConfServerPdu::BuildSessionEnrollResponse(H::Server(), H::Node(), kAudio,
                                                                kUser, 0));
        Cipher(true, true);
    }
    stop = true;
    sender.join();
    h.Poke();
}

}  // namespace
