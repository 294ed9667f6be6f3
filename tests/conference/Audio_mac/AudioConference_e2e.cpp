// Participants, each with its own component controller, audio component and voice engine on
// file devices, join one conference of the test conference server on 127.0.0.1. A speaks a
// 440 Hz tone, B a 660 Hz tone and C a sentence; the server passes each the floor and forwards
// each one's voice to the others on a play slot. All live on one conference thread, as the
// library's components live on its main thread; the real clock paces the engines and the
// test's clock the conference's timers.
#include <gtest/gtest.h>
#include <openssl/crypto.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "conference/Audio_mac/CAudio.h"
#include "conference/Audio_mac/IAudioComponent.h"
#include "conference/ConfClient/IConfClientComponent.h"
#include "conference/ConfController/IConfControllerComponent.h"
#include "conference/VoiceEngine/AudioDeviceFactory.h"
#include "conference/VoiceEngine/FileAudioDevice.h"
#include "conference/VoiceEngine/RealTimePacer.h"
#include "support/FakeClock.h"
#include "support/NullConfClientSink.h"
#include "support/SoundFixtures.h"
#include "support/TestConfServer.h"
#include "support/TestHome.h"
#include "support/ThreadTestUtil.h"
#include "support/ToneAnalysis.h"

namespace {

FakeClock* g_clock = nullptr;

// The command connection flushes every 0.2 s of the conference's clock: a wait moves the test's
// clock on in such steps while it waits, at most `aMaxSeconds` of it.
bool Wait(const std::function<bool()>& aDone, long aMaxSeconds = 30) {
    for (long step = 0; step < aMaxSeconds * 5; ++step) {
        if (threadtest::WaitUntil(aDone, std::chrono::milliseconds(20))) return true;
        g_clock->Advance(CRtTimeValue(0, 200000));
    }
    return aDone();
}

// The conferences' thread, as the library's main thread is to the library.
threadtest::TaskThread* g_conferenceThread = nullptr;

void OnMain(std::function<void()> aFn) { g_conferenceThread->Run(std::move(aFn)); }

// What the audio component tells the client of the others' microphones; any thread.
class DeviceSink : public IAudioSink {
public:
    void OnOpenAudioConfirm(bool) override {}
    void OnUpdateDeviceStatus(unsigned long user, bool hasDevice, bool open) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_seen.push_back({user, hasDevice, open});
    }
    void OnSyncVoipCodec(int) override {}
    void OnAudioParamChanged(int, short, short, short) override {}
    bool SawOpen(unsigned long aUser) { return Saw(aUser, true); }
    bool SawClosed(unsigned long aUser) { return Saw(aUser, false); }

private:
    bool Saw(unsigned long aUser, bool aOpen) {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const Seen& seen : m_seen)
            if (seen.user == aUser && seen.hasDevice && seen.open == aOpen) return true;
        return false;
    }
    struct Seen {
        unsigned long user;
        bool hasDevice, open;
    };
    std::mutex m_mutex;
    std::vector<Seen> m_seen;
};

struct JoinSink : NullConfClientSink {
    void OnJoinConference(int aResult) override { joins.push_back(aResult); }
    std::vector<int> joins;  // main thread
};

// One participant: its controller and components, its engine on the given files.
class AudioParticipant {
public:
    AudioParticipant(const std::string& aMicrophone, const std::string& aSpeaker) {
        voe::AudioDeviceFactory::SetMaker([=] {
            return std::make_unique<voe::FileAudioDevice>(aMicrophone, aSpeaker,
                                                          std::make_unique<voe::RealTimePacer>());
        });
        OnMain([&] {
            IConfControllerComponent::CreateInstance(&m_controller);
            m_controller->ConfInit(nullptr, 0);
            m_set = *m_controller->GetComponentSet();
            m_set.m_pConfClient->SetSink(&m_joinSink);
            m_set.m_pAudio->SetSink(&sink);
            // Noise suppression takes a steady tone for noise and fades it out within a second;
            // the tones must pass as they are.
            m_set.m_pAudio->Audio()->Engine()->SetAudioProcessStatus(1, false);
        });
        voe::AudioDeviceFactory::SetMaker(nullptr);
    }
    ~AudioParticipant() { Exit(); }

    void Exit() {
        if (!m_controller) return;
        OnMain([&] {
            m_controller->ConfExit(nullptr, 0);
            IConfControllerComponent::DestoryInstance(&m_controller);
        });
    }
    int Join(const CRtString& aController, unsigned aUser) {
        const std::string xml = "<reply><message><confId>91</confId><ps>" +
                                P("MeetingNo", "e2e-audio") + P("SiteID", "1") +
                                P("UserID", std::to_string(aUser)) + P("UserRole", "attendee") +
                                P("UserInfoName", "U" + std::to_string(aUser)) +
                                P("ControllerList", aController) + "</ps></message></reply>";
        int result = -1;
        OnMain([&] { result = m_set.m_pConfClient->JoinConference(xml.c_str(), int(xml.size())); });
        return result;
    }
    bool Joined() {
        bool joined = false;
        OnMain([&] { joined = !m_joinSink.joins.empty() && m_joinSink.joins.back() == 0; });
        return joined;
    }
    std::string JoinResults() {
        std::string text;
        OnMain([&] {
            for (int result : m_joinSink.joins) text += std::to_string(result) + " ";
        });
        return text;
    }
    unsigned int Node() {
        unsigned int id = 0;
        OnMain([&] { m_set.m_pConfClient->GetSelfID(&id); });
        return id & ~0xFFu;
    }
    // Asks for the floor, again now and then while the command channel may still be on its
    // way, until the server's pass has opened the microphone.
    bool OpenUntilPassed() {
        int looks = 0;
        return Wait([&] {
            bool open = false;
            OnMain([&] {
                open = (m_set.m_pAudio->Audio()->MicroStatus() & CAudio::kStatusOpen) != 0;
                if (!open && looks++ % 500 == 0) m_set.m_pAudio->OpenAudio(1);
            });
            return open;
        });
    }
    void Close() {
        OnMain([&] { m_set.m_pAudio->OpenAudio(0); });
    }
    bool Playing(int aSlot) {
        bool playing = false;
        OnMain([&] { playing = m_set.m_pAudio->Audio()->PlaySlot(aSlot).m_playing; });
        return playing;
    }

    DeviceSink sink;

private:
    static std::string P(const std::string& aName, const std::string& aValue) {
        return "<p><n>" + aName + "</n><v>" + aValue + "</v></p>";
    }

    IConfControllerComponent* m_controller = nullptr;
    tagComponentSet m_set;
    JoinSink m_joinSink;
};

bool AnySlotPlaying(AudioParticipant& aParticipant) {
    return aParticipant.Playing(0) || aParticipant.Playing(1) || aParticipant.Playing(2);
}

// Both joined, each passed the floor and playing the other's voice.
void JoinAndSpeak(TestConfServer& aServer, AudioParticipant& aA, AudioParticipant& aB) {
    ASSERT_EQ(0, aA.Join(aServer.ControllerAddress(), 901));
    ASSERT_TRUE(Wait([&] { return aA.Joined(); })) << aA.JoinResults();
    ASSERT_EQ(0, aB.Join(aServer.ControllerAddress(), 902));
    ASSERT_TRUE(Wait([&] { return aB.Joined(); }));
    // At once, while B's audio session may still be joining: B learns it all the same.
    ASSERT_TRUE(aA.OpenUntilPassed());
    ASSERT_TRUE(aB.OpenUntilPassed());
    // Sound takes real time: up to 10 s of it.
    ASSERT_TRUE(Wait([&] { return AnySlotPlaying(aA) && AnySlotPlaying(aB); }, 100));
}

TEST(AudioConference, BackSilencesTheSlotAtTheOthersAndLeavingFreesIt) {
    soundfixtures::ScratchDir dir;
    ASSERT_TRUE(soundfixtures::MakeTone(dir.File("a.wav"), 440, 20.0));
    ASSERT_TRUE(soundfixtures::MakeTone(dir.File("b.wav"), 660, 20.0));
    TestConfServer server;
    AudioParticipant a(dir.File("a.wav"), "");
    AudioParticipant b(dir.File("b.wav"), "");
    ASSERT_NO_FATAL_FAILURE(JoinAndSpeak(server, a, b));
    const unsigned int aNode = a.Node();
    // A gives the floor back: B hears that A's microphone closed and stops A's slot.
    a.Close();
    EXPECT_TRUE(Wait([&] { return b.sink.SawClosed(aNode); }));
    EXPECT_TRUE(Wait([&] { return !AnySlotPlaying(b); }));
    EXPECT_TRUE(AnySlotPlaying(a)) << "B still speaks";
    // B leaves: A stops the slot that played B.
    b.Exit();
    EXPECT_TRUE(Wait([&] { return !AnySlotPlaying(a); }));
}

// The server holds B's session enrolments until A's microphone is open and A has told the
// session and the conference so: B's audio session joins afterwards and learns it.
TEST(AudioConference, AMicrophoneOpenedWhileTheOthersSessionJoinsReachesIt) {
    soundfixtures::ScratchDir dir;
    ASSERT_TRUE(soundfixtures::MakeTone(dir.File("a.wav"), 440, 6.0));
    ASSERT_TRUE(soundfixtures::MakeTone(dir.File("b.wav"), 660, 6.0));
    TestConfServer server;
    AudioParticipant a(dir.File("a.wav"), "");
    AudioParticipant b(dir.File("b.wav"), "");
    ASSERT_EQ(0, a.Join(server.ControllerAddress(), 901));
    ASSERT_TRUE(Wait([&] { return a.Joined(); })) << a.JoinResults();
    const CBrenSID aNode(a.Node());
    ASSERT_TRUE(Wait([&] { return a.sink.SawClosed(aNode.GetBuffer()); }));
    ASSERT_TRUE(server.SetBehaviour(201, TestConfServerScript::HOLD));
    ASSERT_EQ(0, b.Join(server.ControllerAddress(), 902));
    ASSERT_TRUE(Wait([&] { return b.Joined(); }));
    const size_t announced = server.Count(aNode, TestConfServerLog::RECEIVED, 208);
    ASSERT_TRUE(a.OpenUntilPassed());
    ASSERT_TRUE(
        Wait([&] { return server.Count(aNode, TestConfServerLog::RECEIVED, 208) > announced; }));
    EXPECT_FALSE(b.sink.SawOpen(aNode.GetBuffer()));
    server.Release(201);
    EXPECT_TRUE(Wait([&] { return b.sink.SawOpen(aNode.GetBuffer()); }));
}

TEST(AudioConference, TwoParticipantsHearEachOthersToneAndNeverTheirOwn) {
    soundfixtures::ScratchDir dir;
    ASSERT_TRUE(soundfixtures::MakeTone(dir.File("a.wav"), 440, 6.0));
    ASSERT_TRUE(soundfixtures::MakeTone(dir.File("b.wav"), 660, 6.0));
    TestConfServer server;
    AudioParticipant a(dir.File("a.wav"), dir.File("a-heard.wav"));
    AudioParticipant b(dir.File("b.wav"), dir.File("b-heard.wav"));
    ASSERT_NO_FATAL_FAILURE(JoinAndSpeak(server, a, b));
    EXPECT_TRUE(Wait([&] { return b.sink.SawOpen(a.Node()); }));
    EXPECT_TRUE(Wait([&] { return a.sink.SawOpen(b.Node()); }));
    // Two seconds of each other's voice.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    threadtest::WaitUntil([&] { return std::chrono::steady_clock::now() > until; },
                          std::chrono::seconds(5));
    a.Exit();
    b.Exit();

    for (const auto& row : {std::make_pair(std::string("a-heard.wav"), 660.0),
                            std::make_pair(std::string("b-heard.wav"), 440.0)}) {
        SCOPED_TRACE(row.first);
        const std::vector<int16_t> heard = soundfixtures::Read(dir.File(row.first));
        const std::string rate = soundfixtures::Run("soxi -r '" + dir.File(row.first) + "'");
        const double hz = std::atof(rate.c_str());
        ASSERT_GT(hz, 7999);
        ASSERT_GT(heard.size(), static_cast<size_t>(hz));
        // The loudest second of what was played.
        size_t best = 0;
        double bestEnergy = -1;
        for (size_t at = 0; at + size_t(hz) <= heard.size(); at += size_t(hz) / 10) {
            double energy = 0;
            for (size_t i = 0; i < size_t(hz); ++i) energy += double(heard[at + i]) * heard[at + i];
            if (energy > bestEnergy) bestEnergy = energy, best = at;
        }
        const size_t second = static_cast<size_t>(hz);
        const double peak = toneanalysis::Frequency(heard, best, second, hz, 300, 800);
        EXPECT_NEAR(row.second, peak, 3);
        ::testing::Test::RecordProperty(row.first + "_peak_hz", std::to_string(peak));
        // The tone's SNR over each 50 ms of that second, whose median is kept: the engine's
        // concealment and playout may shift the phase between stretches.
        std::vector<double> snrs;
        for (size_t at = best; at + second / 20 <= best + second; at += second / 20)
            snrs.push_back(toneanalysis::SnrDb(heard, at, second / 20, row.second, hz));
        std::sort(snrs.begin(), snrs.end());
        const double snr = snrs[snrs.size() / 2];
        EXPECT_GT(snr, 6);
        ::testing::Test::RecordProperty(row.first + "_snr_db", std::to_string(snr));
        // Never one's own voice: the own tone stays far below the other's.
        const double own = row.second == 440.0 ? 660.0 : 440.0;
        EXPECT_LT(toneanalysis::PowerAt(heard, best, second, own, hz),
                  toneanalysis::PowerAt(heard, best, second, row.second, hz) / 100);
    }
}

int PlayingSlots(AudioParticipant& aParticipant) {
    return aParticipant.Playing(0) + aParticipant.Playing(1) + aParticipant.Playing(2);
}

// C speaks a sentence; each hears the other two on two slots and never itself.
TEST(AudioConference, ThreeParticipantsEachHearTheOtherTwo) {
    soundfixtures::ScratchDir dir;
    ASSERT_TRUE(soundfixtures::MakeTone(dir.File("a.wav"), 440, 8.0));
    ASSERT_TRUE(soundfixtures::MakeTone(dir.File("b.wav"), 660, 8.0));
    ASSERT_TRUE(soundfixtures::MakeSpeech(dir.File("c.wav")));
    TestConfServer server;
    AudioParticipant a(dir.File("a.wav"), dir.File("a-heard.wav"));
    AudioParticipant b(dir.File("b.wav"), dir.File("b-heard.wav"));
    AudioParticipant c(dir.File("c.wav"), dir.File("c-heard.wav"));
    ASSERT_NO_FATAL_FAILURE(JoinAndSpeak(server, a, b));
    ASSERT_EQ(0, c.Join(server.ControllerAddress(), 903));
    ASSERT_TRUE(Wait([&] { return c.Joined(); }));
    ASSERT_TRUE(c.OpenUntilPassed());
    ASSERT_TRUE(Wait(
        [&] { return PlayingSlots(a) == 2 && PlayingSlots(b) == 2 && PlayingSlots(c) == 2; }, 100));
    const unsigned int cNode = c.Node();
    EXPECT_TRUE(Wait([&] { return a.sink.SawOpen(cNode) && b.sink.SawOpen(cNode); }));
    // C joined after A and B had opened their microphones, and learns it from the roster.
    EXPECT_TRUE(Wait([&] { return c.sink.SawOpen(a.Node()) && c.sink.SawOpen(b.Node()); }));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    threadtest::WaitUntil([&] { return std::chrono::steady_clock::now() > until; },
                          std::chrono::seconds(5));
    a.Exit();
    b.Exit();
    c.Exit();

    const struct {
        const char* file;
        std::vector<double> heard, own;
    } rows[] = {{"a-heard.wav", {660}, {440}},
                {"b-heard.wav", {440}, {660}},
                {"c-heard.wav", {440, 660}, {}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        const std::vector<int16_t> heard = soundfixtures::Read(dir.File(row.file));
        const double hz = 16000;
        ASSERT_GT(heard.size(), size_t(2 * hz));
        // The last second before the end, when all three were speaking.
        const size_t from = heard.size() - size_t(1.5 * hz), count = size_t(hz);
        for (double tone : row.heard) {
            const double share = toneanalysis::ToneShare(heard, from, count, tone, hz);
            EXPECT_GT(share, 0.05) << tone;
            ::testing::Test::RecordProperty(
                std::string(row.file) + "_" + std::to_string(int(tone)) + "_share",
                std::to_string(share));
        }
        for (double tone : row.own)
            EXPECT_LT(toneanalysis::ToneShare(heard, from, count, tone, hz), 0.005);
    }
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Before any thread of the library runs, so that no timer queue sees the time go back.
    FakeClock clock;
    g_clock = &clock;
    TestHome home;
    OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr);
    // The conferences' default connection provider is a process singleton that lives on this
    // thread; the exit sequence ends the thread itself, so it is left to it.
    g_conferenceThread = new threadtest::TaskThread;
    return RUN_ALL_TESTS();
}
