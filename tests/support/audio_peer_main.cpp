// One audio participant as a process of its own, driving the library only through its exported
// functions and its audio facade, as the client program does. Its voice engine takes the
// microphone from a sound file and writes what it plays to a WAVE file (the library's file
// device, chosen in the library home's settings).
//
//   audio_peer --controller 127.0.0.1:P --meeting M --user N --mic FILE --speaker FILE
//              [--onsets 1] [--cued 1] [--loop 1]
//
// Lines on stdout: "joined <node>" once in the conference, "device <node> <has> <open>" for
// every microphone report of the audio component, "left" once out of it. With --onsets the
// file device is watched where it meets the engine: "spoke <us>" when a loud block follows a
// quiet one on the way in, "heard <us>" on the way out, on the system's monotonic clock, which
// every process shares. With --cued the microphone is silent until the "speak" command and
// plays its file from the start from then on, however long joining and taking the floor took.
// With --loop the microphone file starts again after its end, for a talker that keeps talking
// as long as it stays.
// Commands on stdin, one a line: "open" and "close" ask for the floor and give it back, "speak"
// cues the microphone, "leave" leaves and ends the program (as does the end of its input).
// Exit 0 once it has left, 1 on a refused join, an unreadable cued or looped microphone or
// when two minutes pass first.
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>

#include "conference/VoiceEngine/AudioDeviceFactory.h"
#include "conference/VoiceEngine/FileAudioDevice.h"
#include "conference/VoiceEngine/RealTimePacer.h"
#include "conference/VoiceEngine/VoeTypes.h"
#include "conference/VoiceEngine/WavReader.h"
#include "h/SDKInterfaces/interfaces.h"
#include "support/NullConfClientSink.h"
#include "support/PeerHome.h"
#include "support/PeerJoinReply.h"

namespace {

using Clock = std::chrono::steady_clock;

std::mutex g_printing;

void Say(const std::string& aLine) {
    std::lock_guard<std::mutex> lock(g_printing);
    std::printf("%s\n", aLine.c_str());
    std::fflush(stdout);
}

// Set by the program's thread on "speak", read by the capture thread.
std::atomic<bool> g_cued{false};

long long NowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch())
        .count();
}

struct Options {
    std::string controller, meeting = "audio-peer", microphone, speaker;
    unsigned user = 0;
    bool onsets = false, cued = false, loop = false;
};

// The file device, telling when sound starts in a block after a quiet one, each way, when
// asked to, holding a cued microphone back until its cue and taking a looped one from the start
// again after its end; the engine's capture and playout threads call it. A cued or looped
// microphone file is read here, the file device's own microphone being silence, so that the
// device still paces every block.
class PeerDevice : public voe::AudioDevice {
public:
    PeerDevice(const Options& aOptions, const std::vector<int16_t>& aMicrophone)
        : m_file(aOptions.cued || aOptions.loop ? std::string() : aOptions.microphone,
                 aOptions.speaker, std::make_unique<voe::RealTimePacer>()),
          m_onsets(aOptions.onsets),
          m_cued(aOptions.cued),
          m_loop(aOptions.loop),
          m_microphone(aMicrophone) {}

    int RecordingDevices() override { return m_file.RecordingDevices(); }
    int PlayoutDevices() override { return m_file.PlayoutDevices(); }
    bool RecordingDeviceName(int index, char name[kNameSize], char guid[kNameSize]) override {
        return m_file.RecordingDeviceName(index, name, guid);
    }
    bool PlayoutDeviceName(int index, char name[kNameSize], char guid[kNameSize]) override {
        return m_file.PlayoutDeviceName(index, name, guid);
    }
    bool SetRecordingDevice(int index) override { return m_file.SetRecordingDevice(index); }
    bool SetPlayoutDevice(int index) override { return m_file.SetPlayoutDevice(index); }
    bool StartRecording() override { return m_file.StartRecording(); }
    bool ReadBlock(int16_t* block) override {
        const bool read = m_file.ReadBlock(block);
        const bool speaking = !m_cued || g_cued;
        for (int i = 0; read && speaking && i < voe::kBlockSamples; ++i) {
            if (m_at == m_microphone.size()) {
                if (!m_loop) break;
                m_at = 0;
            }
            block[i] = m_microphone[m_at++];
        }
        if (read && m_onsets) Watch(block, m_captureLoud, "spoke ");
        return read;
    }
    void StopRecording() override { m_file.StopRecording(); }
    bool StartPlayout() override { return m_file.StartPlayout(); }
    bool AwaitPlayout() override { return m_file.AwaitPlayout(); }
    void WriteBlock(const int16_t* block) override {
        if (m_onsets) Watch(block, m_playoutLoud, "heard ");
        m_file.WriteBlock(block);
    }
    void StopPlayout() override { m_file.StopPlayout(); }
    bool HasEchoPath() override { return m_file.HasEchoPath(); }

private:
    static void Watch(const int16_t* aBlock, bool& aLoud, const char* aWhat) {
        int peak = 0;
        for (int i = 0; i < voe::kBlockSamples; ++i)
            peak = std::max(peak, std::abs(int(aBlock[i])));
        const bool loud = peak > kLoud;
        if (loud && !aLoud) Say(aWhat + std::to_string(NowUs()));
        aLoud = loud;
    }
    static constexpr int kLoud = 4000;

    voe::FileAudioDevice m_file;
    const bool m_onsets;
    const bool m_cued;
    const bool m_loop;
    const std::vector<int16_t>& m_microphone;  // empty unless cued or looped
    size_t m_at = 0;                           // capture thread
    bool m_captureLoud = false;                // capture thread
    bool m_playoutLoud = false;                // playout thread
};

// What the library reports, on its threads; read by the program's thread.
class Peer : public NullConfClientSink, public IAudioSink {
public:
    void OnJoinConference(int aResult) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_joinResult = aResult;
        m_changed.notify_all();
    }
    void OnLeaveConference(int) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_left = true;
        m_changed.notify_all();
    }
    void OnOpenAudioConfirm(bool) override {}
    void OnUpdateDeviceStatus(unsigned long aUser, bool aHasDevice, bool aOpen) override {
        Say("device " + std::to_string(aUser) + " " + std::to_string(aHasDevice) + " " +
            std::to_string(aOpen));
    }
    void OnSyncVoipCodec(int) override {}
    void OnAudioParamChanged(int, short, short, short) override {}

    template <class Condition>
    bool WaitFor(Condition aCondition, std::chrono::milliseconds aLimit) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, aLimit, [&] { return aCondition(*this); });
    }

    int m_joinResult = 1;
    bool m_left = false;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

bool Parse(int argc, char** argv, Options& aOptions) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i], value = argv[i + 1];
        if (option == "--controller")
            aOptions.controller = value;
        else if (option == "--meeting")
            aOptions.meeting = value;
        else if (option == "--user")
            aOptions.user = static_cast<unsigned>(std::stoul(value));
        else if (option == "--mic")
            aOptions.microphone = value;
        else if (option == "--speaker")
            aOptions.speaker = value;
        else if (option == "--onsets")
            aOptions.onsets = value == "1";
        else if (option == "--cued")
            aOptions.cued = value == "1";
        else if (option == "--loop")
            aOptions.loop = value == "1";
        else
            return false;
    }
    return !aOptions.controller.empty() && aOptions.user != 0;
}

// The library reads its settings from the home at its start; only the owner may write them.
bool WriteSettings(const std::string& aHome, const Options& aOptions) {
    const std::string folder = aHome + "/conf";
    if (mkdir(folder.c_str(), 0700) != 0) return false;
    std::ofstream ini(folder + "/brvk.ini");
    ini << "[VOICE_ENGINE]\nDEVICE=file\nMIC_FILE=" << aOptions.microphone
        << "\nSPEAKER_FILE=" << aOptions.speaker << "\n";
    return bool(ini);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: audio_peer --controller HOST:PORT --meeting M --user N --mic FILE "
                     "--speaker FILE [--onsets 1] [--cued 1] [--loop 1]\n");
        return 2;
    }
    const auto deadline = Clock::now() + std::chrono::minutes(2);
    auto left = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    };

    // A library home of its own, so that its settings and logs are apart from every other's.
    PeerHome home("/tmp/confkit-audio-peer-XXXXXX");
    if (home.Path().empty()) return 1;
    if (!WriteSettings(home.Path(), options)) return 1;
    std::vector<int16_t> microphone;
    if ((options.cued || options.loop) &&
        (!voe::WavReader::Read(options.microphone, microphone) || microphone.empty())) {
        std::fprintf(stderr, "audio_peer: cannot read the microphone file %s\n",
                     options.microphone.c_str());
        return 1;
    }
    if (options.onsets || options.cued || options.loop) {
        voe::AudioDeviceFactory::SetMaker(
            [&options, &microphone] { return std::make_unique<PeerDevice>(options, microphone); });
    }

    initSDK();
    Peer peer;
    ConfComponents components;
    components.setConfClient(&peer);
    components.setAudioSink(&peer);
    const std::string user = std::to_string(options.user);
    const std::string join = PeerJoinReply(options.meeting, user, options.controller);
    IConfClient* client = components.getConfClient();
    client->JoinConference(join.c_str(), static_cast<int>(join.size()));
    if (!peer.WaitFor([](Peer& p) { return p.m_joinResult == 0; }, left())) return 1;
    unsigned int self = 0;
    client->GetSelfID(&self);
    Say("joined " + std::to_string(self & ~0xFFu));

    IAudio* audio = components.getAudio();
    std::string command;
    while (left().count() > 0 && std::getline(std::cin, command) && command != "leave") {
        if (command == "open") audio->OpenAudio(1);
        if (command == "close") audio->OpenAudio(0);
        if (command == "speak") g_cued = true;
    }
    client->LeaveConference(0);
    const bool ok = peer.WaitFor([](Peer& p) { return p.m_left; }, std::chrono::seconds(10));
    Say("left");
    components.setConfClient(nullptr);
    components.setAudioSink(nullptr);
    releaseSDK();
    return ok ? 0 : 1;
}
