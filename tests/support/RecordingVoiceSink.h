#ifndef RECORDING_VOICE_SINK_H
#define RECORDING_VOICE_SINK_H

#include <mutex>
#include <string>
#include <vector>

#include "conference/VoiceEngineWrapper/IBVKVoiceEngine.h"

// A voice-engine sink that keeps copies of what it is handed: the send packets with their
// levels and the log lines. Any thread may call it; the test reads copies.
class RecordingVoiceSink : public IBVKVoiceEngineSink {
public:
    struct Packet {
        std::vector<unsigned char> bytes;
        unsigned short level;
    };

    void OnSendPacket(unsigned char* rtp, int length, unsigned short level) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_packets.push_back({std::vector<unsigned char>(rtp, rtp + length), level});
    }

    void OnLogCallBack(char* text) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_logs.push_back(text);
    }

    std::vector<Packet> TakePackets() {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<Packet> taken;
        taken.swap(m_packets);
        return taken;
    }

    std::vector<std::string> Logs() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_logs;
    }

    size_t CountLogsContaining(const std::string& text) {
        std::lock_guard<std::mutex> lock(m_mutex);
        size_t n = 0;
        for (const std::string& line : m_logs) n += line.find(text) != std::string::npos;
        return n;
    }

private:
    std::mutex m_mutex;
    std::vector<Packet> m_packets;
    std::vector<std::string> m_logs;
};

#endif
