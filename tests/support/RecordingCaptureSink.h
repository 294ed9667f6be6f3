#ifndef RECORDING_CAPTURE_SINK_H
#define RECORDING_CAPTURE_SINK_H

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "conference/H264Encode/CaptureChannelSink.h"

// One video RTP packet as a sink received it, with its header fields read back from the wire.
struct SentVideoPacket {
    std::vector<uint8_t> bytes;
    SCALABILITY_PRIORITY priority;

    int Version() const { return bytes[0] >> 6; }
    bool Marker() const { return (bytes[1] & 0x80) != 0; }
    int PayloadType() const { return bytes[1] & 0x7F; }
    uint16_t Sequence() const { return static_cast<uint16_t>(bytes[2] << 8 | bytes[3]); }
    uint32_t Timestamp() const { return Word(4); }
    uint32_t Ssrc() const { return Word(8); }
    std::vector<uint8_t> Payload() const { return {bytes.begin() + 12, bytes.end()}; }

private:
    uint32_t Word(int at) const {
        return uint32_t(bytes[at]) << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3];
    }
};

// Keeps every packet a capture channel or a sender thread hands it; may be called from any
// thread, and a test waits for a count with a deadline.
class RecordingCaptureSink : public CaptureChannelSink {
public:
    void SendVideoRtpPacket(const void* data, int length, SCALABILITY_PRIORITY priority) override {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_packets.push_back(SentVideoPacket{{bytes, bytes + length}, priority});
        m_changed.notify_all();
    }

    std::vector<SentVideoPacket> Packets() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_packets;
    }

    std::vector<SentVideoPacket> Take() {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<SentVideoPacket> taken;
        taken.swap(m_packets);
        return taken;
    }

    bool WaitFor(size_t count, std::chrono::milliseconds patience = std::chrono::seconds(10)) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, patience, [&] { return m_packets.size() >= count; });
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<SentVideoPacket> m_packets;
};

#endif
