#ifndef SPLIT_PACKET_CHANNEL_H
#define SPLIT_PACKET_CHANNEL_H

#include <map>

struct RtRudpPacket;

// The fragments of one message being joined again, by fragment index. Every fragment of a
// message carries the same count and kind; the first one stored sets them for the rest.
struct SplitPacketChannel {
    long long m_lastTime = 0;  // microseconds: when the latest fragment arrived
    unsigned short m_fragmentCount = 0;
    int m_reliability = 0;
    unsigned m_bytes = 0;  // payload bytes held
    std::map<unsigned short, RtRudpPacket*> m_fragments;
};

#endif
