// Participants as processes of their own (audio_peer), each driving the library through its
// exported functions with its voice engine on the file device, join one conference of the test
// conference server on 127.0.0.1. A speaks a 440 Hz tone, B a 660 Hz tone, C a sentence; each
// one's playout file must hold the others' voices and never its own. The tones come in bursts
// of 0.3 s, as speech does: the engine's noise suppression, which is on as in the client, takes
// a steady tone for noise and fades it out.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/AudioPeer.h"
#include "support/LossyUdpRelay.h"
#include "support/SoundFixtures.h"
#include "support/TestConfServer.h"
#include "support/TestHome.h"
#include "support/ThreadTestUtil.h"
#include "support/ToneAnalysis.h"

namespace {

using audiopeer::AudioPeer;
using audiopeer::kPatience;
const double kRate = audiopeer::kRate;

// At the engine's rate.
double ToneShare(const std::vector<int16_t>& aSamples, size_t aFrom, size_t aCount, double aHz) {
    return toneanalysis::ToneShare(aSamples, aFrom, aCount, aHz, kRate);
}

// The start of the loudest second.
size_t LoudestSecond(const std::vector<int16_t>& aSamples) {
    const size_t second = size_t(kRate);
    size_t best = 0;
    double bestEnergy = -1;
    for (size_t at = 0; at + second <= aSamples.size(); at += second / 10) {
        double energy = 0;
        for (size_t i = 0; i < second; ++i) energy += double(aSamples[at + i]) * aSamples[at + i];
        if (energy > bestEnergy) bestEnergy = energy, best = at;
    }
    return best;
}

struct ToneHeard {
    double peakHz = 0, snrDb = 0, ownShare = 0;
};

// A tone heard in bursts: its peak over the loudest second, its median SNR over the 25 ms
// stretches of that second that are mostly the tone, and the share an own tone holds there.
ToneHeard Hear(const std::vector<int16_t>& aSamples, double aTone, double aOwn) {
    ToneHeard heard;
    const size_t second = size_t(kRate), from = LoudestSecond(aSamples);
    heard.peakHz = toneanalysis::Frequency(aSamples, from, second, kRate, 300, 800);
    std::vector<double> snrs;
    const size_t window = second / 40;
    for (size_t at = from; at + window <= from + second; at += window)
        if (ToneShare(aSamples, at, window, aTone) > 0.5)
            snrs.push_back(toneanalysis::SnrDb(aSamples, at, window, aTone, kRate));
    std::sort(snrs.begin(), snrs.end());
    heard.snrDb = snrs.empty() ? -100 : snrs[snrs.size() / 2];
    heard.ownShare = ToneShare(aSamples, from, second, aOwn);
    return heard;
}

void ExpectTone(const std::string& aFile, double aTone, double aOwn, double aMinSnr) {
    SCOPED_TRACE(aFile);
    const std::vector<int16_t> samples = soundfixtures::Read(aFile);
    ASSERT_GT(samples.size(), size_t(2 * kRate));
    const ToneHeard heard = Hear(samples, aTone, aOwn);
    EXPECT_NEAR(aTone, heard.peakHz, 3);
    EXPECT_GT(heard.snrDb, aMinSnr);
    EXPECT_LT(heard.ownShare, 0.01);
    const std::string name = std::filesystem::path(aFile).stem().string();
    ::testing::Test::RecordProperty(name + "_peak_hz", std::to_string(heard.peakHz));
    ::testing::Test::RecordProperty(name + "_snr_db", std::to_string(heard.snrDb));
    std::printf("%s: %.2f Hz, SNR %.1f dB, own tone's share %.4f\n", name.c_str(), heard.peakHz,
                heard.snrDb, heard.ownShare);
}

TEST(AudioPeers, TwoHearEachOthersToneBackSilencesAndLeavingStopsThePlayout) {
    soundfixtures::ScratchDir dir;
    ASSERT_TRUE(soundfixtures::MakeBursts(dir.File("a.wav"), 440, 60));
    ASSERT_TRUE(soundfixtures::MakeBursts(dir.File("b.wav"), 660, 60));
    TestConfServer server;
    ASSERT_TRUE(server.IsListening());
    AudioPeer a(server, "peers-two", 901, {dir.File("a.wav"), dir.File("a-heard.wav")});
    ASSERT_NE(0u, a.Joined());
    AudioPeer b(server, "peers-two", 902, {dir.File("b.wav"), dir.File("b-heard.wav")});
    ASSERT_NE(0u, b.Joined());
    ASSERT_TRUE(audiopeer::OpenUntilHeard(a, {&b}));
    ASSERT_TRUE(audiopeer::OpenUntilHeard(b, {&a}));
    // Three seconds of each other's voice.
    ASSERT_TRUE(audiopeer::WaitForPlayout({&a, &b}, 3.0));

    // A gives the floor back: B hears that A's microphone closed, and its only slot stops, so
    // its playout stops and its file is made whole, while A still hears B.
    a.Send("close");
    EXPECT_TRUE(b.SawMicrophone(a.Node(), false, kPatience));
    EXPECT_TRUE(threadtest::WaitUntil([&] { return b.Playout().whole; }, kPatience));
    EXPECT_FALSE(a.Playout().whole);
    // B leaves: A stops the slot that played B.
    EXPECT_TRUE(b.Leave());
    EXPECT_TRUE(threadtest::WaitUntil([&] { return a.Playout().whole; }, kPatience));
    EXPECT_TRUE(a.Leave());

    // The floor is iSAC's: the coder alone carries a pure tone at about 10 dB SNR.
    ExpectTone(a.SpeakerPath(), 660, 440, 6);
    ExpectTone(b.SpeakerPath(), 440, 660, 6);
}

// Through a relay that loses 5% of A's data datagrams each way, B still hears A's tone and A
// still hears B's.
TEST(AudioPeers, TonesStayRecognisableWithFivePercentLossOnTheDataConnection) {
    soundfixtures::ScratchDir dir;
    ASSERT_TRUE(soundfixtures::MakeBursts(dir.File("a.wav"), 440, 60));
    ASSERT_TRUE(soundfixtures::MakeBursts(dir.File("b.wav"), 660, 60));
    TestConfServer server;
    ASSERT_TRUE(server.IsListening());
    const std::vector<TransportAddress> listeners = server.DataListeners();
    // The data connection over UDP is the reliable-UDP kind's.
    const auto udp =
        std::find_if(listeners.begin(), listeners.end(),
                     [](const TransportAddress& t) { return t.m_nType == NET_PROTOCOL_RUDP; });
    ASSERT_NE(listeners.end(), udp);
    LossyUdpRelay relay(udp->m_wPort, 37);
    ASSERT_TRUE(relay.Start());
    LossyUdpRelay::Faults faults;
    faults.loss = 0.05;
    relay.SetFaults(faults);
    // A's data connection is offered through the relay only; B's goes straight.
    server.SetDataAddresses(
        {TransportAddress("127.0.0.1", relay.ClientSidePort(), NET_PROTOCOL_RUDP)});
    AudioPeer a(server, "peers-lossy", 911, {dir.File("a.wav"), dir.File("a-heard.wav")});
    ASSERT_NE(0u, a.Joined());
    server.SetDataAddresses(listeners);
    AudioPeer b(server, "peers-lossy", 912, {dir.File("b.wav"), dir.File("b-heard.wav")});
    ASSERT_NE(0u, b.Joined());
    ASSERT_TRUE(audiopeer::OpenUntilHeard(a, {&b}));
    ASSERT_TRUE(audiopeer::OpenUntilHeard(b, {&a}));
    ASSERT_TRUE(audiopeer::WaitForPlayout({&a, &b}, 4.0));
    EXPECT_TRUE(b.Leave());
    EXPECT_TRUE(a.Leave());
    // The voice went through the relay, and the relay lost some of it.
    EXPECT_GT(relay.GetForwarded(), 200u);
    EXPECT_GT(relay.GetDropped(), 5u);
    std::printf("relay: %llu forwarded, %llu dropped\n", (unsigned long long)relay.GetForwarded(),
                (unsigned long long)relay.GetDropped());

    ExpectTone(a.SpeakerPath(), 660, 440, 6);
    ExpectTone(b.SpeakerPath(), 440, 660, 6);
}

// How well a playout file follows the sentence: both cut to 1-3.8 kHz, where speech has much of
// its loudness and the tones none, and matched by their loudness over 20 ms frames at the best
// delay; -1 to 1.
double SpeechMatch(const soundfixtures::ScratchDir& aDir, const std::string& aHeard,
                   const std::string& aSentence) {
    const std::string name = std::filesystem::path(aHeard).stem().string();
    const std::string heard = aDir.File(name + "-band.wav");
    const std::string sentence = aDir.File(name + "-sentence-band.wav");
    int status = -1;
    soundfixtures::Run("sox '" + aHeard + "' '" + heard + "' sinc 1000-3800", &status);
    if (status != 0) return -2;
    soundfixtures::Run("sox '" + aSentence + "' -r 16000 '" + sentence + "' sinc 1000-3800",
                       &status);
    if (status != 0) return -2;
    const std::vector<double> said = toneanalysis::Envelope(soundfixtures::Read(sentence), 320);
    const std::vector<double> got = toneanalysis::Envelope(soundfixtures::Read(heard), 320);
    if (got.size() <= said.size()) return -2;
    return toneanalysis::BestLag(said, got, got.size() - said.size()).second;
}

// C speaks a sentence; each hears the other two on two slots and never itself.
TEST(AudioPeers, ThreeEachHearTheOtherTwo) {
    soundfixtures::ScratchDir dir;
    ASSERT_TRUE(soundfixtures::MakeBursts(dir.File("a.wav"), 440, 60));
    ASSERT_TRUE(soundfixtures::MakeBursts(dir.File("b.wav"), 660, 60));
    ASSERT_TRUE(soundfixtures::MakeSpeech(dir.File("c.wav")));
    TestConfServer server;
    ASSERT_TRUE(server.IsListening());
    AudioPeer a(server, "peers-three", 921, {dir.File("a.wav"), dir.File("a-heard.wav")});
    ASSERT_NE(0u, a.Joined());
    AudioPeer b(server, "peers-three", 922, {dir.File("b.wav"), dir.File("b-heard.wav")});
    ASSERT_NE(0u, b.Joined());
    AudioPeer c(server, "peers-three", 923, {dir.File("c.wav"), dir.File("c-heard.wav")});
    ASSERT_NE(0u, c.Joined());
    ASSERT_TRUE(audiopeer::OpenUntilHeard(a, {&b, &c}));
    ASSERT_TRUE(audiopeer::OpenUntilHeard(b, {&a, &c}));
    const double before = std::min(a.Playout().Seconds(), b.Playout().Seconds());
    ASSERT_TRUE(audiopeer::OpenUntilHeard(c, {&a, &b}));
    // The whole sentence, and more, after C got the floor.
    ASSERT_TRUE(audiopeer::WaitForPlayout({&a, &b}, before + 8.0));
    ASSERT_TRUE(audiopeer::WaitForPlayout({&c}, 3.0));
    EXPECT_TRUE(a.Leave());
    EXPECT_TRUE(b.Leave());
    EXPECT_TRUE(c.Leave());

    ExpectTone(a.SpeakerPath(), 660, 440, 6);
    ExpectTone(b.SpeakerPath(), 440, 660, 6);
    const std::vector<int16_t> atC = soundfixtures::Read(c.SpeakerPath());
    ASSERT_GT(atC.size(), size_t(2 * kRate));
    // Each tone at its clearest second; the speakers' noise suppression may fade a tone that
    // goes on long enough.
    for (double tone : {440.0, 660.0}) {
        double share = 0;
        for (size_t at = 0; at + size_t(kRate) <= atC.size(); at += size_t(kRate) / 10)
            share = std::max(share, ToneShare(atC, at, size_t(kRate), tone));
        std::printf("c-heard: %.0f Hz holds %.3f of the power\n", tone, share);
        EXPECT_GT(share, 0.1) << tone;
        ::testing::Test::RecordProperty("c_heard_" + std::to_string(int(tone)) + "_share",
                                        std::to_string(share));
    }
    // A and B hear C's sentence; C, who hears only the tones, does not.
    for (const auto& row :
         {std::make_pair(a.SpeakerPath(), true), std::make_pair(b.SpeakerPath(), true),
          std::make_pair(c.SpeakerPath(), false)}) {
        const double match = SpeechMatch(dir, row.first, dir.File("c.wav"));
        if (row.second)
            EXPECT_GT(match, 0.55) << row.first;
        else
            EXPECT_LT(match, 0.45) << row.first;
        const std::string name = std::filesystem::path(row.first).stem().string();
        std::printf("%s: C's sentence matched at %.3f\n", name.c_str(), match);
        ::testing::Test::RecordProperty(name + "_speech_match", std::to_string(match));
    }
}

}  // namespace

int main(int argc, char** argv) {
    TestHome home;
    if (home.Path().empty()) return 1;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
