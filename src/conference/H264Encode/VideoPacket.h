#ifndef VIDEO_PACKET_H
#define VIDEO_PACKET_H

#include <cstdint>

// One video RTP packet while it is built or taken apart: the header fields and up to 2,000
// payload bytes held inline.
class VideoPacket {
public:
    static constexpr uint32_t kMaxPayload = 2000;

    // Copies the payload; a longer one than the packet holds leaves it unchanged.
    void SetPayloadPtr(const unsigned char* data, uint32_t length);
    // Appends while the total stays within the packet; otherwise, or with no bytes, ignored.
    void AddData(const unsigned char* data, uint32_t length);
    void Clear() { m_payloadLength = 0; }

    const unsigned char* GetPayloadPtr() const { return m_payload; }
    uint32_t GetPayloadLength() const { return m_payloadLength; }
    void SetTimestamp(uint32_t timestamp) { m_timestamp = timestamp; }
    uint32_t GetTimestamp() const { return m_timestamp; }
    void SetSequenceNumber(uint16_t sequence) { m_sequenceNumber = sequence; }
    uint16_t GetSequenceNumber() const { return m_sequenceNumber; }
    void SetPriorityType(uint16_t priority) { m_priorityType = priority; }
    uint16_t GetPriorityType() const { return m_priorityType; }
    void SetMarker(int marker) { m_marker = marker; }
    int GetMarker() const { return m_marker; }

private:
    uint32_t m_payloadLength = 0;
    uint32_t m_timestamp = 0;
    uint16_t m_sequenceNumber = 0;
    uint16_t m_priorityType = 0;
    int m_marker = 0;
    unsigned char m_payload[kMaxPayload];
};

#endif
