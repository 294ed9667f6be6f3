// Participants as processes of their own (audio_peer), each driving the library through its
// exported functions with its voice engine on the file device, join one conference of the test
// conference server on 127.0.0.1. A speaks a 440 Hz tone, B a 660 Hz tone, C a sentence; each
// one's playout file must hold the others' voices and never its own. The tones come in bursts
// of 0.3 s, as speech does: the engine's noise suppression, which is on as in the client, takes
// a steady tone for noise and lowers it. In the last two cases all three talk at once, each a
// text of its own, then each a steady tone, and each must hear both others in every second.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/AudioPeer.h"
#include "support/LossyUdpRelay.h"
#include "support/SoundFixtures.h"
#include "support/TalkerAnalysis.h"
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
    soundfixtures::Run("sox -R '" + aHeard + "' '" + heard + "' sinc 1000-3800", &status);
    if (status != 0) return -2;
    soundfixtures::Run("sox -R '" + aSentence + "' -r 16000 '" + sentence + "' sinc 1000-3800",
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

// Second by second from aFrom (in frames) on, how loud each of two talkers is in a playout
// file that holds both, in dB against its loudness at its microphone, over the seconds in
// which it speaks: where its own power in that second is at least a third of its usual (the
// upper quartile of its seconds).
std::array<std::vector<double>, 2> SecondsHeard(const std::vector<double>& aHeard,
                                                const std::vector<double>& aFirst,
                                                const std::vector<double>& aSecond, long aFrom) {
    const long window = 50, slack = 4;  // 1 s; 80 ms of jitter-buffer movement either way
    const std::vector<double>* talkers[2] = {&aFirst, &aSecond};
    long delays[2];
    for (int k = 0; k < 2; ++k) delays[k] = talkeranalysis::BestDelay(*talkers[k], aHeard);
    const auto gains = talkeranalysis::GainsDb(aHeard, aFirst, aSecond, delays[0], delays[1], aFrom,
                                               window, slack);
    std::array<std::vector<double>, 2> seconds;
    for (int k = 0; k < 2; ++k) {
        std::vector<double> own;
        for (size_t w = 0; w < gains.size(); ++w) {
            double power = 0;
            for (long i = 0; i < window; ++i)
                power += talkeranalysis::At(*talkers[k], aFrom + long(w) * window + i - delays[k]);
            own.push_back(power / window);
        }
        std::vector<double> sorted = own;
        std::sort(sorted.begin(), sorted.end());
        const double usual = sorted[sorted.size() * 3 / 4];
        for (size_t w = 0; w < gains.size(); ++w)
            if (own[w] > usual / 3) seconds[k].push_back(k == 0 ? gains[w].first : gains[w].second);
    }
    return seconds;
}

// A talker others talk over is heard in most seconds and at about its own loudness in each:
// no second more than 10 dB below its median, which itself is within 10 dB of the microphone.
void ExpectHeardThroughout(const std::string& aListener, const std::string& aTalker,
                           const std::vector<double>& aSeconds) {
    SCOPED_TRACE(aListener + " hears " + aTalker);
    std::printf("%s hears %s:", aListener.c_str(), aTalker.c_str());
    for (double db : aSeconds) std::printf(" %.1f", db);
    std::printf(" dB\n");
    ASSERT_GE(aSeconds.size(), 8u);
    std::vector<double> order = aSeconds;
    std::sort(order.begin(), order.end());
    const double median = order[order.size() / 2];
    EXPECT_GT(median, -10.0);
    EXPECT_GT(order.front(), median - 10.0);
    ::testing::Test::RecordProperty(aListener + "_hears_" + aTalker + "_lowest_db",
                                    std::to_string(order.front()));
}

const char* const kNames[3] = {"a", "b", "c"};

// What a talk of the three left behind: each one's playout file, where it stood once all three
// talked, and, by listener and talker, what the server relayed and what the listener's voice
// engine logged of the seconds it did not play that talker whole.
struct Talk {
    std::string speakers[3];
    double allTalking[3] = {};  // seconds into each playout file
    std::string records[3][3];
};

// A moment's local time of day in seconds, as the logs write it.
double SecondsOfDay(std::chrono::system_clock::time_point aWhen) {
    const std::time_t whole = std::chrono::system_clock::to_time_t(aWhen);
    std::tm local{};
    localtime_r(&whole, &local);
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec +
           std::chrono::duration<double>(aWhen - std::chrono::system_clock::from_time_t(whole))
               .count();
}

// Seconds from a time of day to one a log gives ("HH:MM:SS.mmm"), the nearer way round midnight.
double SecondsSince(double aStartOfDay, const std::string& aTimeOfDay) {
    int hours = 0, minutes = 0;
    double seconds = 0;
    if (std::sscanf(aTimeOfDay.c_str(), "%d:%d:%lf", &hours, &minutes, &seconds) != 3) return 0;
    const double day = 24 * 3600, then = hours * 3600 + minutes * 60 + seconds;
    return std::fmod(then - aStartOfDay + day + day / 2, day) - day / 2;
}

// The relay record and the listener's reports on one talker, in seconds of the talk.
std::string Records(const TestConfServer& aServer, const AudioPeer& aTalker,
                    const AudioPeer& aListener, const std::string& aTalkerName,
                    const std::string& aListenerName,
                    std::chrono::steady_clock::time_point aTalkStart, double aTalkStartOfDay) {
    using Seconds = std::chrono::duration<double>;
    std::string text;
    char line[200];
    const TestConfServerRelays::Record relayed =
        aServer.Relayed(CBrenSID(aTalker.Node()), CBrenSID(aListener.Node()));
    if (relayed.packets == 0) {
        text += "server relayed nothing of " + aTalkerName + " to " + aListenerName + "\n";
    } else {
        std::snprintf(line, sizeof(line),
                      "server relayed %s to %s: %zu packets; largest gap %.0f ms, %.1f s into the "
                      "talk; per second from %.1f s into the talk:",
                      aTalkerName.c_str(), aListenerName.c_str(), relayed.packets,
                      Seconds(relayed.largestGap).count() * 1000,
                      Seconds(relayed.first + relayed.largestGapEnd - aTalkStart).count(),
                      Seconds(relayed.first - aTalkStart).count());
        text += line;
        for (unsigned packets : relayed.perSecond) text += " " + std::to_string(packets);
        text += "\n";
    }
    const std::vector<std::string> reports = aListener.PlayoutReports(aTalker.Node());
    if (reports.empty())
        text += aListenerName + " played every second of " + aTalkerName + " whole\n";
    for (const std::string& report : reports) {
        std::snprintf(
            line, sizeof(line),
            "%s's playout of %s, the second to %.1f s into the talk: ", aListenerName.c_str(),
            aTalkerName.c_str(), SecondsSince(aTalkStartOfDay, report.substr(0, report.find(' '))));
        text += line + report.substr(report.find(' ') + 1) + "\n";
    }
    return text;
}

// A, B and C, with the microphones a.wav, b.wav and c.wav in aDir, join, all three take the
// floor and talk at once for twenty seconds. With aCued the microphones are silent until all
// three have the floor and start their files then, so that the twenty seconds hear each file
// from its start, however long joining took. (The last to get the floor is heard a moment
// after the others: the talk is judged from a second after all three had it.)
void TalkAtOnce(const soundfixtures::ScratchDir& aDir, const std::string& aMeeting,
                unsigned aFirstUser, Talk& aTalk, bool aCued = false) {
    TestConfServer server;
    ASSERT_TRUE(server.IsListening());
    std::vector<std::unique_ptr<AudioPeer>> peers;
    for (unsigned i = 0; i < 3; ++i) {
        aTalk.speakers[i] = aDir.File(std::string(kNames[i]) + "-heard.wav");
        AudioPeer::Files files{aDir.File(std::string(kNames[i]) + ".wav"), aTalk.speakers[i]};
        files.cued = aCued;
        peers.push_back(std::make_unique<AudioPeer>(server, aMeeting, aFirstUser + i, files));
        ASSERT_NE(0u, peers.back()->Joined());
    }
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(audiopeer::OpenUntilHeard(
            *peers[i], {peers[(i + 1) % 3].get(), peers[(i + 2) % 3].get()}));
    for (auto& peer : peers) peer->Send("speak");
    const auto talkStart = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    const double talkStartOfDay =
        SecondsOfDay(std::chrono::system_clock::now() + std::chrono::seconds(1));
    for (int i = 0; i < 3; ++i) aTalk.allTalking[i] = peers[i]->Playout().Seconds() + 1.0;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(audiopeer::WaitForPlayout({peers[i].get()}, aTalk.allTalking[i] + 20.0));
    for (auto& peer : peers) EXPECT_TRUE(peer->Leave());
    for (int listener = 0; listener < 3; ++listener)
        for (int talker = 0; talker < 3; ++talker)
            if (talker != listener)
                aTalk.records[listener][talker] =
                    Records(server, *peers[talker], *peers[listener], kNames[talker],
                            kNames[listener], talkStart, talkStartOfDay);
}

// Three speak at once, each a text of its own in a voice of its own, from the moment all three
// have the floor to past the end of the twenty seconds judged: in
// every one's playout file each of the other two stays about as loud as it is overall, second
// by second, wherever it speaks. What the processing (echo cancellation, noise suppression,
// voice detection), the coder, the jitter buffers and the mixer do to a voice that others talk
// over shows as a second in which that voice falls far below its usual loudness.
TEST(AudioPeers, ThreeTalkingAtOnceEachHearsBothOthersThroughout) {
    soundfixtures::ScratchDir dir;
    const char* voices[3] = {"en-us", "en-gb-scotland", "en"};
    // Each longer than the twenty seconds and the second before them, so that no stretch of it
    // comes twice.
    const char* texts[3] = {
        "Seven silver ships sailed slowly across the quiet northern sea at dawn. The harbour "
        "master counted every mast twice, wrote the numbers in his book, and went home for "
        "breakfast. His wife had baked bread, and the kitchen smelled of butter and smoke. "
        "After the meal he walked along the pier, watching the gulls fight over fish heads, "
        "and wondered where the ships would sail tomorrow. In the evening the wind turned, the "
        "boats came back one by one, and the lighthouse keeper lit his lamp.",
        "Our garden has tomatoes, beans and a row of sunflowers taller than the fence. Every "
        "evening the neighbours lean over to ask how we keep the snails away from the lettuce. "
        "We tell them about the copper tape, the crushed shells and the ducks that visit on "
        "Sundays. Last summer the pumpkins grew so large that we needed a wheelbarrow to carry "
        "a single one into the shed. This year we are trying melons, although everybody says "
        "our summers are far too short and far too wet for them to ripen.",
        "The train to the mountains leaves at nine from platform four. Bring warm boots, a map "
        "of the valley and enough bread and cheese for a long day of walking in the snow. The "
        "path climbs through a pine forest, crosses a wooden bridge over the river and ends at "
        "a small hut where an old farmer sells hot soup. From there you can see three glaciers "
        "and, on a clear day, the lake. Take the last train back at six, because the station "
        "closes early and the road down is icy after dark."};
    std::vector<std::vector<double>> spoken(3);
    for (int i = 0; i < 3; ++i) {
        const std::string mic = dir.File(std::string(kNames[i]) + ".wav");
        ASSERT_TRUE(soundfixtures::MakeSpeech(mic, texts[i], voices[i]));
        spoken[i] = talkeranalysis::PowerEnvelope(soundfixtures::Read(mic));
        ASSERT_GT(spoken[i].size(), 1200u);  // more than 24 s
    }
    Talk talk;
    ASSERT_NO_FATAL_FAILURE(TalkAtOnce(dir, "peers-talk", 941, talk, true));

    for (int listener = 0; listener < 3; ++listener) {
        std::vector<double> heard =
            talkeranalysis::PowerEnvelope(soundfixtures::Read(talk.speakers[listener]));
        // Only the twenty seconds in which all three were in the call: then they leave one
        // after the other, and the playout goes on without those who left (and, at a listener
        // that has left, without both) for as long as a leave takes, which on a busy machine is
        // seconds of a voice gone quiet where its text still speaks.
        heard.resize(std::min(heard.size(), size_t((talk.allTalking[listener] + 20.0) * 50)));
        const int first = (listener + 1) % 3, second = (listener + 2) % 3;
        const auto seconds = SecondsHeard(heard, spoken[first], spoken[second],
                                          long(talk.allTalking[listener] * 50));
        ExpectHeardThroughout(kNames[listener], kNames[first], seconds[0]);
        std::printf("%s", talk.records[listener][first].c_str());
        ExpectHeardThroughout(kNames[listener], kNames[second], seconds[1]);
        std::printf("%s", talk.records[listener][second].c_str());
    }
}

// A steady tone's level at one listener, second by second, with its median.
struct ToneLevels {
    std::vector<double> seconds;
    double median = 0;
};

// Which of a listener's seconds of a talker's tone a hold-up before the listeners explains:
// the talker's process or the server starved for longer than the delay the playout buffers
// hold, which no listener can make up. Such a hold-up takes the tone from both listeners in
// the same second (their files are judged from the same moment), and is over within two
// seconds. A fault in one listener's receiving or playout takes it from that listener alone.
std::vector<bool> HeldUpBeforeTheListeners(const ToneLevels& aHere, const ToneLevels& aThere) {
    const double dip = 6;
    const size_t count = std::min(aHere.seconds.size(), aThere.seconds.size());
    std::vector<bool> shared(aHere.seconds.size(), false);
    for (size_t at = 0; at < count; ++at)
        shared[at] =
            aHere.seconds[at] < aHere.median - dip && aThere.seconds[at] < aThere.median - dip;
    std::vector<bool> heldUp(shared.size(), false);
    for (size_t from = 0; from < shared.size();) {
        size_t to = from;
        while (to < shared.size() && shared[to]) ++to;
        if (to - from <= 2) std::fill(heldUp.begin() + from, heldUp.begin() + to, true);
        from = std::max(to, from + 1);
    }
    return heldUp;
}

// The three hold steady tones at once. Noise suppression lowers a steady tone, which it takes
// for noise, by some 20 dB, and lets it be; but each tone must stay in both other playout files
// throughout. A tone carried whole stands 40 to 55 dB above the floor, one replaced by comfort
// noise at about 0 dB, and the fault this guards against faded a talker to 6-22 dB for 15-20 s.
// So every second must keep the tone at least 10 dB above the floor, and no two seconds in a
// row may fall more than 15 dB below the tone's median. A packet a busy machine made late, or
// one the jitter buffer skipped to shrink its delay, is a click a person hears, not a talker
// gone, and the level is measured so that it costs what the click does, a few dB (see
// ToneAboveFloorDb): measured over the whole second, the phase jump it leaves read as 8-26 dB,
// a talker gone at one listener for two seconds. Only a hold-up before both listeners (see
// HeldUpBeforeTheListeners) may cost more, with the copies of a sanitized build starving each
// other. What the server relayed and what each listener's voice engine logged of the seconds
// it did not play whole are printed beside each listener's seconds.
TEST(AudioPeers, ThreeHoldingTonesAtOnceEachHearsBothOthersThroughout) {
    soundfixtures::ScratchDir dir;
    const double tones[3] = {440, 620, 850};
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(
            soundfixtures::MakeTone(dir.File(std::string(kNames[i]) + ".wav"), int(tones[i]), 60));
    Talk talk;
    ASSERT_NO_FATAL_FAILURE(TalkAtOnce(dir, "peers-tones", 951, talk));

    const size_t second = size_t(kRate);
    ToneLevels levels[3][3];  // by listener, then talker
    for (int listener = 0; listener < 3; ++listener) {
        const std::vector<int16_t> heard = soundfixtures::Read(talk.speakers[listener]);
        for (int talker : {(listener + 1) % 3, (listener + 2) % 3}) {
            ToneLevels& tone = levels[listener][talker];
            for (size_t at = size_t(talk.allTalking[listener] * kRate); at + second <= heard.size();
                 at += second)
                tone.seconds.push_back(toneanalysis::ToneAboveFloorDb(
                    heard, at, second, tones[talker], kRate, {tones[0], tones[1], tones[2]}));
            std::printf("%s hears %.0f Hz:", kNames[listener], tones[talker]);
            for (double level : tone.seconds) std::printf(" %.0f", level);
            std::printf(" dB above the floor\n");
            std::printf("%s", talk.records[listener][talker].c_str());
            ASSERT_GE(tone.seconds.size(), 19u);
            std::vector<double> sorted = tone.seconds;
            std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
            tone.median = sorted[sorted.size() / 2];
        }
    }
    for (int listener = 0; listener < 3; ++listener)
        for (int talker : {(listener + 1) % 3, (listener + 2) % 3}) {
            SCOPED_TRACE(std::string(kNames[listener]) + " hears " + kNames[talker]);
            const ToneLevels& tone = levels[listener][talker];
            const std::vector<bool> heldUp =
                HeldUpBeforeTheListeners(tone, levels[3 - listener - talker][talker]);
            double lowest = tone.median;
            for (size_t at = 0; at < tone.seconds.size(); ++at) {
                if (heldUp[at]) {
                    std::printf("%s hears %s: second %zu held up before both listeners\n",
                                kNames[listener], kNames[talker], at);
                    continue;
                }
                lowest = std::min(lowest, tone.seconds[at]);
                EXPECT_GT(tone.seconds[at], 10.0) << "in second " << at << " of the talk";
            }
            for (size_t at = 1; at < tone.seconds.size(); ++at)
                EXPECT_FALSE(!(heldUp[at - 1] && heldUp[at]) &&
                             tone.seconds[at - 1] < tone.median - 15 &&
                             tone.seconds[at] < tone.median - 15)
                    << "faded in seconds " << at - 1 << " and " << at << " of the talk";
            ::testing::Test::RecordProperty(
                std::string(kNames[listener]) + "_hears_" + kNames[talker] + "_lowest_db",
                std::to_string(lowest));
        }
}

}  // namespace

int main(int argc, char** argv) {
    TestHome home;
    if (home.Path().empty()) return 1;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
