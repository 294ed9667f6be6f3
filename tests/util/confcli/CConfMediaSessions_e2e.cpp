// The sharing and video sessions between two clients through the test conference server on
// 127.0.0.1, with the server's relay in front of its command listener: frames flow in order
// while the path is open; while it is paused the sender's connection refuses and the session
// buffers keep, and drop, whole frames, so that after it resumes the receiver sees whole
// frames only, and the video receiver's loss log shows the frames that were dropped.
#include <arpa/inet.h>
#include <dirent.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/crypto.h>
#include <sys/socket.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/ConferenceE2E.h"
#include "support/CuttingTcpRelay.h"
#include "support/LogCapture.h"
#include "support/MediaSessionHarness.h"
#include "support/TestHome.h"
#include "util/confcli/CConfASSession.h"
#include "util/confcli/CConfVideoSession.h"
#include "util/network/RtTransportTcp.h"

namespace {

using M = MediaSessionHarness;
using confe2e::WaitUntil;
const CSessionKey kAudio(RT_SESS_TYPE_VOIP_PC, 2);
const CSessionKey kSharing(RT_SESS_TYPE_AS, 3);
const CSessionKey kVideo(RT_SESS_TYPE_VIDEO, 4);

// A participant with its audio session enrolled, which asks for the data connection that
// media sends need, and a sharing and a video session beside it.
class MediaClient {
public:
    explicit MediaClient(unsigned aUser) : client(aUser) {}

    // The session of the key once the conference has handed it over, opened with aSink and
    // enrolled.
    CConfSession* Enrol(const CSessionKey& aKey, conftest::RecordingSessionSink& aSink) {
        CConfSession* found = nullptr;
        if (!WaitUntil([&] { return (found = SessionOf(aKey)) != nullptr; })) return nullptr;
        client.Run([&] {
            found->OpenWith(&aSink);
            found->Enroll(0, nullptr, CSessRosterInfo(CBrenSID(), 0, "me"), 0x11);
        });
        if (!WaitUntil([&] { return !aSink.Events().empty(); })) return nullptr;
        return aSink.Events()[0].compare(0, 9, "Enroll(0,") == 0 ? found : nullptr;
    }
    CConfSession* SessionOf(const CSessionKey& aKey) {
        for (ISessionClient* s : client.sink.Sessions()) {
            CConfSession* session = static_cast<CConfSession*>(s);
            // The server numbers the sessions; the type tells them apart.
            if (session->GetSessionKey().m_wType == aKey.m_wType) return session;
        }
        return nullptr;
    }
    int Send(CConfSession* aSession, const CBrenSID& aDest, unsigned aFlag, std::string aBytes) {
        return client.Get<int>([&] {
            return aSession->SendData(aDest, DP_NORMAL, aFlag, static_cast<unsigned>(aBytes.size()),
                                      reinterpret_cast<unsigned char*>(&aBytes[0]));
        });
    }
    size_t SharingQueued() {
        return client.Get<size_t>(
            [&] { return static_cast<CConfASSession*>(sharing)->Buffer().GetPackages().size(); });
    }
    std::string VideoDump() {
        return client.Get<std::string>(
            [&] { return std::string(static_cast<CConfVideoSession*>(video)->DumpBuffers()); });
    }
    bool VideoCongested() { return VideoDump().find("congestion=1") != std::string::npos; }
    // The packages the video buffers hold, from their dump.
    size_t VideoQueued() {
        std::string dump = VideoDump();
        size_t total = 0;
        for (size_t at = dump.find(" pkg="); at != std::string::npos;
             at = dump.find(" pkg=", at + 1))
            total += std::stoul(dump.substr(at + 5));
        return total;
    }

    conftest::RecordingSessionSink audioSink, sharingSink, videoSink;  // outlive the conference
    confe2e::Client client;
    CConfSession* audio = nullptr;
    CConfSession* sharing = nullptr;
    CConfSession* video = nullptr;
};

// Gives every TCP socket of this process connected to aPort send and receive buffers of a fixed
// size, which ends the kernel's tuning of them: a paused path then holds a known amount, and a
// sender refuses after it rather than megabytes later. Returns how many sockets it pinned.
int PinBuffersOfSocketsTo(unsigned short aPort) {
    int size = CRtTransportTcp::kSocketBufferSize;
    int pinned = 0;
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return 0;
    while (dirent* entry = readdir(dir)) {
        const int fd = atoi(entry->d_name);
        int type = 0;
        socklen_t typeLength = sizeof(type);
        sockaddr_in peer = {};
        socklen_t peerLength = sizeof(peer);
        if (fd <= 2 || getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &typeLength) != 0 ||
            type != SOCK_STREAM ||
            getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0 ||
            peer.sin_family != AF_INET || ntohs(peer.sin_port) != aPort)
            continue;
        if (setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof(size)) == 0 &&
            setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof(size)) == 0)
            ++pinned;
    }
    closedir(dir);
    return pinned;
}

TestConfServer::Options WithRelay() {
    TestConfServer::Options options;
    options.relay = true;
    return options;
}

class MediaE2E : public confe2e::ConferenceE2E {
protected:
    MediaE2E() : confe2e::ConferenceE2E(WithRelay()) {}

    bool TwoEnrolled() {
        if (a.client.Join(server.ControllerAddress()) != 0 || !a.client.Joined() ||
            b.client.Join(server.ControllerAddress()) != 0 || !b.client.Joined())
            return false;
        a.client.Run([&] {
            a.client.conf->CreateSession(kAudio, 0, nullptr, "audio");
            a.client.conf->CreateSession(kSharing, 0, nullptr, "sharing");
            a.client.conf->CreateSession(kVideo, 0, nullptr, "video");
        });
        for (MediaClient* c : {&a, &b}) {
            c->audio = c->Enrol(kAudio, c->audioSink);
            c->sharing = c->Enrol(kSharing, c->sharingSink);
            c->video = c->Enrol(kVideo, c->videoSink);
            if (!c->audio || !c->sharing || !c->video) return false;
        }
        return WaitUntil([&] {
            return a.client.DataStatus() == CConference::DATA_TRANSPORT_BOUND &&
                   b.client.DataStatus() == CConference::DATA_TRANSPORT_BOUND;
        });
    }
    // Pauses the relay and lets nothing move on: a send then fills the sender's window, whose
    // size the clients' connections to the relay are pinned to first.
    void Pause() {
        ASSERT_GE(PinBuffersOfSocketsTo(server.Relay()->Port()), 2);
        ASSERT_TRUE(server.Relay()->Pause());
    }
    void Resume() { server.Relay()->Resume(); }
    // A's video channel, which the server numbers and announces to the session's members;
    // invalid when B did not hear of it.
    CBrenSID VideoChannelOfA() {
        CUpdateChannel add(CBrenChannel(CBrenSID(), a.video->GetUserID(),
                                        CConfVideoSession::kVideoChannelType, "video", 0),
                           UPDATE_TYPE_ADD);
        a.client.Run([&] { EXPECT_EQ(a.video->UpdateChannel(1, &add), 0); });
        CBrenSID channel;
        WaitUntil([&] {
            for (const CBrenChannel& c :
                 server.Channels("e2e-conf", a.video->GetSessionKey().m_wID))
                if (c.m_type == CConfVideoSession::kVideoChannelType) channel = c.m_channelId;
            return channel.IsValid() && b.videoSink.Events().size() >= 2;
        });
        return b.videoSink.Events().size() >= 2 ? channel : CBrenSID();
    }

    MediaClient a{801};
    MediaClient b{802};
};

// One sharing package: its frame's number, package count and index, and an ordinal, with
// enough bytes that a few dozen fill the connection's window.
std::string SharingPackage(unsigned aFrame, unsigned aCount, unsigned aIndex, uint32_t aOrdinal,
                           size_t aPadding) {
    std::string payload = M::SharingPayload(aCount, aIndex, aOrdinal);
    payload.insert(payload.size() - 4, std::string(aPadding, static_cast<char>('a' + aFrame % 26)));
    payload.insert(payload.size() - 4, std::string(1, static_cast<char>(aFrame)));
    return payload;
}
unsigned FrameOf(const std::string& aPayload) {
    return static_cast<unsigned char>(aPayload[aPayload.size() - 5]);
}
unsigned IndexOf(const std::string& aPayload) { return static_cast<unsigned char>(aPayload[9]); }
unsigned CountOf(const std::string& aPayload) { return static_cast<unsigned char>(aPayload[8]); }

TEST_F(MediaE2E, SharingFramesArriveWholeAndInOrderAcrossAPausedPath) {
    ASSERT_TRUE(TwoEnrolled());
    const CBrenSID userB = b.sharing->GetUserID();
    uint32_t ordinal = 0;
    unsigned frame = 0;
    auto sendFrame = [&](unsigned aFlag, size_t aPadding) {
        ++frame;
        for (unsigned i = 0; i < 3; ++i)
            EXPECT_EQ(a.Send(a.sharing, userB, i == 0 ? aFlag : 14,
                             SharingPackage(frame, 3, i, ++ordinal, aPadding)),
                      0);
    };

    // Open path: each frame of three packages arrives in order.
    for (unsigned f = 0; f < 3; ++f) {
        sendFrame(f == 0 ? 13 : 14, 100);
        ASSERT_TRUE(WaitUntil([&] { return b.sharingSink.Received().size() == ordinal; }));
    }
    for (uint32_t o = 0; o < ordinal; ++o)
        EXPECT_EQ(M::OrdinalOf(b.sharingSink.Received()[o]), o + 1);

    // Paused path: A sends on until its connection refuses and more than two frames wait
    // (acks still on their way may let a few more out first); then a key frame, which makes
    // the buffer drop the whole frames before it.
    Pause();
    unsigned framesSent = 0;
    while (a.SharingQueued() < 7 && framesSent < 150) {
        sendFrame(14, 1000);
        ++framesSent;
    }
    ASSERT_GE(a.SharingQueued(), 7u) << "the paused path never refused";
    const unsigned keyFrame = frame + 1;
    sendFrame(13, 1000);
    Resume();
    // Buffered packages leave as the resumed path takes them, which on a busy machine can take
    // a while after the relay resumes: each next send waits a little for the queue to empty.
    unsigned after = 0;
    do {
        confe2e::Advance(400000);
        sendFrame(14, 100);
    } while (!threadtest::WaitUntil([&] { return a.SharingQueued() == 0; },
                                    std::chrono::milliseconds(200)) &&
             ++after < 50);
    ASSERT_EQ(a.SharingQueued(), 0u);
    const uint32_t last = ordinal;
    ASSERT_TRUE(WaitUntil([&] {
        std::vector<std::string> got = b.sharingSink.Received();
        return !got.empty() && M::OrdinalOf(got.back()) == last;
    }));

    std::vector<std::string> got = b.sharingSink.Received();
    std::map<unsigned, std::set<unsigned>> indexes;
    uint32_t previous = 0;
    for (const std::string& p : got) {
        EXPECT_GT(M::OrdinalOf(p), previous) << "in order, none twice";
        previous = M::OrdinalOf(p);
        EXPECT_EQ(CountOf(p), 3u);
        indexes[FrameOf(p)].insert(IndexOf(p));
    }
    for (const auto& f : indexes)
        EXPECT_EQ(f.second.size(), 3u) << "frame " << f.first << " arrived whole";
    EXPECT_EQ(indexes.count(keyFrame), 1u) << "the newest key frame arrived";
    EXPECT_LT(got.size(), ordinal) << "the key frame dropped frames that waited";
}

TEST_F(MediaE2E, VideoDroppedWhileThePathIsPausedShowsInTheReceiversLossLog) {
    ASSERT_TRUE(TwoEnrolled());
    const CBrenSID channel = VideoChannelOfA();
    ASSERT_TRUE(channel.IsValid());
    uint16_t sequence = 0;
    auto sendFrame = [&](unsigned aFlag, size_t aPadding) {
        ++sequence;
        std::string payload = M::VideoPayload(true, sequence, sequence, sequence);
        payload.insert(payload.size() - 4, std::string(aPadding, 'v'));
        EXPECT_EQ(a.Send(a.video, channel, aFlag, payload), 0);
    };
    const std::string lost =
        "CConfVideoSession::DumpVideoPackage, recv channel=" + std::to_string(channel.GetBuffer()) +
        " lost data";
    LogCapture log;
    sendFrame(7, 100);
    for (int f = 0; f < 4; ++f) sendFrame(10, 100);
    ASSERT_TRUE(WaitUntil([&] { return b.videoSink.Received().size() == sequence; }));
    EXPECT_FALSE(log.InfoHas(lost)) << "nothing lost on the open path";

    // Past 30 queued frames the buffer is congested and gives up P0/P1 frames.
    Pause();
    unsigned framesSent = 0;
    while (!a.VideoCongested() && framesSent < 400) {
        sendFrame(6, 1000);
        ++framesSent;
    }
    ASSERT_TRUE(a.VideoCongested()) << "the paused path never refused";
    for (int f = 0; f < 5; ++f) sendFrame(6, 1000);
    sendFrame(7, 1000);
    Resume();
    unsigned after = 0;
    do {
        confe2e::Advance(400000);
        sendFrame(10, 100);
    } while (a.VideoQueued() > 0 && ++after < 50);
    ASSERT_EQ(a.VideoQueued(), 0u);
    const uint16_t last = sequence;
    ASSERT_TRUE(WaitUntil([&] {
        std::vector<std::string> got = b.videoSink.Received();
        return !got.empty() && M::OrdinalOf(got.back()) == last;
    }));
    EXPECT_LT(b.videoSink.Received().size(), sequence) << "frames were dropped";
    EXPECT_TRUE(log.InfoHas(lost)) << "the receiver logged the gap";
}

// The stream ends on a frame that meets the paused path: its packages wait in A's buffer, and
// no send follows them. Once the path moves again they leave by themselves, and B gets every
// package of every frame, the last one whole.
TEST_F(MediaE2E, AVideoStreamsLastFrameThatMeetsAFullConnectionArrivesWhole) {
    ASSERT_TRUE(TwoEnrolled());
    const CBrenSID channel = VideoChannelOfA();
    ASSERT_TRUE(channel.IsValid());
    uint16_t sequence = 0;
    uint32_t timestamp = 0;
    // A frame of three packages of one timestamp, the last one marked.
    auto sendFrame = [&](unsigned aFlag) {
        ++timestamp;
        for (int i = 0; i < 3; ++i) {
            ++sequence;
            std::string payload = M::VideoPayload(i == 2, sequence, timestamp, sequence);
            payload.insert(payload.size() - 4, std::string(1000, 'v'));
            EXPECT_EQ(a.Send(a.video, channel, aFlag, payload), 0);
        }
    };
    sendFrame(7);
    ASSERT_TRUE(WaitUntil([&] { return b.videoSink.Received().size() == sequence; }));

    Pause();
    unsigned frames = 0;
    while (a.VideoQueued() == 0 && frames < 400) {
        sendFrame(10);
        ++frames;
    }
    ASSERT_GT(a.VideoQueued(), 0u) << "the paused path never refused";
    ASSERT_FALSE(a.VideoCongested()) << "nothing is to be dropped";
    Resume();
    const uint16_t last = sequence;
    ASSERT_TRUE(WaitUntil([&] {
        std::vector<std::string> got = b.videoSink.Received();
        return !got.empty() && M::OrdinalOf(got.back()) == last;
    })) << "A still holds "
        << a.VideoQueued();
    EXPECT_EQ(a.VideoQueued(), 0u);
    std::vector<std::string> got = b.videoSink.Received();
    ASSERT_EQ(got.size(), size_t(last));
    for (uint16_t s = 1; s <= last; ++s) EXPECT_EQ(M::OrdinalOf(got[s - 1]), s) << "in order";
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // The cipher library sets itself up once, keeping state of the thread that does it; that
    // is this thread, which ends, rather than the network thread, which never does.
    OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr);
    TestHome home;
    return RUN_ALL_TESTS();
}
