#ifndef AUDIO_PEER_H
#define AUDIO_PEER_H

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "support/PeerProgram.h"
#include "support/TestConfServer.h"

// An audio participant in a process of its own (the audio_peer program) as a test or a
// benchmark drives it: it joins at construction, is told what to do through its input and
// heard through the lines it prints, and writes what it plays to its speaker file.
namespace audiopeer {

const std::chrono::milliseconds kPatience(60000);
const double kRate = 16000;  // the engine's playout rate

// The bytes of sound a WAVE file holds so far, and whether its header already says so (the
// engine's file device writes the header when playout stops).
struct PlayoutFile {
    explicit PlayoutFile(const std::string& aPath) {
        std::ifstream in(aPath, std::ios::binary);
        unsigned char header[44] = {};
        if (!in.read(reinterpret_cast<char*>(header), sizeof(header))) return;
        in.seekg(0, std::ios::end);
        sound = static_cast<long>(in.tellg()) - 44;
        const long said = header[40] | header[41] << 8 | header[42] << 16 | long(header[43]) << 24;
        whole = sound > 0 && said == sound;
    }
    double Seconds() const { return sound / 2 / kRate; }
    long sound = 0;
    bool whole = false;
};

// One audio_peer and every line it printed. `aProgram` is its path from the folder of the
// running executable; an empty microphone is silence.
class AudioPeer {
public:
    struct Files {
        std::string microphone, speaker;
        bool onsets = false;  // report loud onsets ("spoke", "heard")
        bool cued = false;    // a microphone silent until Send("speak"), then from its start
    };

    AudioPeer(TestConfServer& aServer, const std::string& aMeeting, unsigned aUser,
              const Files& aFiles, const std::string& aProgram = "audio_peer")
        : m_speaker(aFiles.speaker),
          m_program(aProgram,
                    {"--controller", aServer.ControllerAddress().c_str(), "--meeting", aMeeting,
                     "--user", std::to_string(aUser), "--mic", aFiles.microphone, "--speaker",
                     aFiles.speaker, "--onsets", aFiles.onsets ? "1" : "0", "--cued",
                     aFiles.cued ? "1" : "0"}) {}

    // Its node once it has joined and its audio session has enrolled (its microphone report
    // of itself), 0 while that has not come within the limit. A microphone opened by another
    // while this one's audio session is still enrolling may not be reported to it.
    unsigned long Joined(std::chrono::milliseconds aLimit = kPatience) {
        if (!m_node) {
            const std::string line = Next("joined ", aLimit);
            if (line.empty()) return 0;
            m_node = std::stoul(line.substr(7));
        }
        return SawMicrophone(m_node, false, aLimit) ? m_node : 0;
    }
    unsigned long Node() const { return m_node; }
    pid_t Pid() const { return m_program.Pid(); }
    // Its library home, where its logs are, until this goes.
    const std::string& Home() const { return m_program.Home(); }
    // Whether it printed the line, now or within the limit.
    bool Said(const std::string& aLine, std::chrono::milliseconds aLimit) {
        const auto deadline = std::chrono::steady_clock::now() + aLimit;
        while (std::find(m_lines.begin(), m_lines.end(), aLine) == m_lines.end())
            if (!ReadLine(deadline)) return false;
        return true;
    }
    // The first line starting with aPrefix that was not taken yet, empty when none came in time.
    std::string Next(const std::string& aPrefix, std::chrono::milliseconds aLimit) {
        const auto deadline = std::chrono::steady_clock::now() + aLimit;
        for (;;) {
            for (size_t i = 0; i < m_lines.size(); ++i) {
                if (m_taken[i] || m_lines[i].compare(0, aPrefix.size(), aPrefix) != 0) continue;
                m_taken[i] = true;
                return m_lines[i];
            }
            if (!ReadLine(deadline)) return std::string();
        }
    }
    bool SawMicrophone(unsigned long aNode, bool aOpen, std::chrono::milliseconds aLimit) {
        return Said("device " + std::to_string(aNode) + " 1 " + (aOpen ? "1" : "0"), aLimit);
    }
    void Send(const std::string& aCommand) { m_program.Send(aCommand); }
    // Leaves; true once it has ended well.
    bool Leave() {
        m_program.Send("leave");
        return m_program.Wait(kPatience) == 0;
    }
    PlayoutFile Playout() const { return PlayoutFile(m_speaker); }
    // The lines of its logs of a kind ("info", "error") that hold aText, in the order of the
    // files' names; read while its home is there, before this goes.
    std::vector<std::string> LogLines(const std::string& aKind, const std::string& aText) const {
        std::vector<std::filesystem::path> files;
        std::error_code ignored;
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(Home()) / "logs", ignored))
            if (entry.path().filename().string().find("_" + aKind + "_") != std::string::npos)
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        std::vector<std::string> lines;
        for (const auto& file : files) {
            std::ifstream in(file);
            for (std::string line; std::getline(in, line);)
                if (line.find(aText) != std::string::npos) lines.push_back(line);
        }
        return lines;
    }
    // What its voice engine logged of the seconds in which it did not play the talker (a node)
    // whole: each "<time of day> <what the jitter buffer did>". The audio component names the
    // channel that plays each talker, the engine's reports the channel.
    std::vector<std::string> PlayoutReports(unsigned long aTalker) const {
        // The word of a line that starts at `aAt`.
        auto word = [](const std::string& aLine, size_t aAt) {
            return aLine.substr(aAt, aLine.find(' ', aAt) - aAt);
        };
        std::set<std::string> channels;
        const std::string plays = " plays " + std::to_string(aTalker) + " on channel ";
        for (const std::string& line : LogLines("info", plays))
            channels.insert(word(line, line.find(plays) + plays.size()));
        std::vector<std::string> reports;
        const std::string report = "PlayChannel: channel ";
        for (const std::string& line : LogLines("info", report)) {
            const size_t at = line.find(report);
            // "$<date> <time of day> <thread> info: ..."
            if (channels.count(word(line, at + report.size())))
                reports.push_back(word(line, line.find(' ') + 1) + " " +
                                  line.substr(at, line.rfind(" this=") - at));
        }
        return reports;
    }
    const std::string& SpeakerPath() const { return m_speaker; }

private:
    bool ReadLine(std::chrono::steady_clock::time_point aDeadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            aDeadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        const std::string line = m_program.Line(left);
        if (line.empty()) return false;
        m_lines.push_back(line);
        m_taken.push_back(false);
        return true;
    }

    std::string m_speaker;
    PeerProgram m_program;
    unsigned long m_node = 0;
    std::vector<std::string> m_lines;
    std::vector<bool> m_taken;
};

// Asks for the floor until every listener has heard that the speaker's microphone is open; the
// request is repeated because the audio session's channels may still be on their way.
inline bool OpenUntilHeard(AudioPeer& aSpeaker, const std::vector<AudioPeer*>& aListeners) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        aSpeaker.Send("open");
        bool all = true;
        for (AudioPeer* listener : aListeners)
            all = listener->SawMicrophone(aSpeaker.Node(), true, std::chrono::seconds(3)) && all;
        if (all) return true;
    }
    return false;
}

// Whether every peer's playout file holds at least aSeconds of sound, within the patience.
inline bool WaitForPlayout(const std::vector<AudioPeer*>& aPeers, double aSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    for (;;) {
        bool all = true;
        for (AudioPeer* peer : aPeers) all = all && peer->Playout().Seconds() >= aSeconds;
        if (all) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace audiopeer

#endif
