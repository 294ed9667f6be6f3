#ifndef RT_RUDP_TRAFFIC_H
#define RT_RUDP_TRAFFIC_H

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "util/h/RtConnectionInterface.h"
#include "util/h/RtMessageBlock.h"

// A seeded mix of messages for a reliable UDP connection and the check of what arrives. Every
// message says what it is: its number, kind, channel, its place among the messages of its
// channel, and a body derived from its number, so a receiver can tell a lost, repeated,
// reordered or damaged message from a good one without knowing what was sent.
//
// The mix: kReliableOrdered reliable ordered messages of 1 byte to 64 KiB (most of them small)
// on four channels and all four priorities, with sequenced and unreliable messages in between.
namespace rudptest {

struct TrafficMessage {
    uint32_t number = 0;
    int kind = 4;
    int priority = 2;
    int channel = 0;
    uint32_t place = 0;  // within its channel: ordered messages, or sequenced ones
    std::string bytes;
};

class Traffic {
public:
    // Messages shorter than the header go on a channel of their own, told apart by length.
    enum { kReliableOrdered = 10000, kHeader = 13, kChannels = 5, kTinyChannel = 4 };

    explicit Traffic(unsigned aSeed, int aReliableOrdered = kReliableOrdered) {
        std::mt19937 rng(aSeed);
        uint32_t orderedPlace[kChannels] = {};
        uint32_t sequencedPlace[kChannels] = {};
        int ordered = 0;
        for (uint32_t number = 0; ordered < aReliableOrdered; ++number) {
            TrafficMessage m;
            m.number = number;
            const unsigned draw = rng() % 100;
            m.kind = draw < 88 ? 4 : draw < 92 ? 3 : draw < 95 ? 1 : draw < 98 ? 0 : 2;
            m.priority = static_cast<int>(rng() % 4);
            m.channel = static_cast<int>(rng() % 4);
            size_t size;
            const unsigned band = rng() % 1000;
            if (m.kind == 4 && ordered == aReliableOrdered - 1)
                size = 65536;
            else if (band < 960)
                size = kHeader + rng() % 1012;
            else if (band < 995)
                size = kHeader + rng() % 8180;
            else
                size = kHeader + rng() % 65524;
            if (m.kind == 4 && ordered != aReliableOrdered - 1 &&
                (ordered == 0 || rng() % 100 == 0)) {
                size = 1 + rng() % (kHeader - 1);
                m.channel = kTinyChannel;
            }
            if (m.kind == 4) {
                m.place = orderedPlace[m.channel]++;
                ++ordered;
            } else if (m.kind == 1 || m.kind == 3) {
                m.place = sequencedPlace[m.channel]++;
            }
            m.bytes = Encode(m, size);
            messages.push_back(std::move(m));
        }
    }

    // What the receiver makes of one message; false (with the reason) when it breaks a rule.
    bool Receive(const std::string& aBytes, std::string& aWhy) {
        if (aBytes.size() < kHeader) return ReceiveTiny(aBytes, aWhy);
        TrafficMessage m;
        if (!Parse(aBytes, m)) {
            aWhy = "damaged message of " + std::to_string(aBytes.size()) + " bytes";
            return false;
        }
        const std::string what = "message " + std::to_string(m.number);
        switch (m.kind) {
            case 4:
                if (m.place != m_nextOrdered[m.channel]) {
                    aWhy = what + " out of order on channel " + std::to_string(m.channel);
                    return false;
                }
                ++m_nextOrdered[m.channel];
                ++orderedReceived;
                break;
            case 2:
                if (!m_reliable.insert(m.number).second) {
                    aWhy = what + " twice";
                    return false;
                }
                break;
            case 1:
            case 3:
                if (m_anySequenced[m.channel] && m.place <= m_lastSequenced[m.channel]) {
                    aWhy = what + " went backwards";
                    return false;
                }
                m_anySequenced[m.channel] = true;
                m_lastSequenced[m.channel] = m.place;
                break;
            default:
                break;
        }
        return true;
    }

    // Whether every reliable message (ordered or not) has arrived.
    bool AllReliableArrived() const {
        size_t reliable = 0;
        for (const TrafficMessage& m : messages) reliable += m.kind == 2;
        return orderedReceived == kOrderedTotal() && m_reliable.size() == reliable;
    }
    int kOrderedTotal() const {
        int total = 0;
        for (const TrafficMessage& m : messages) total += m.kind == 4;
        return total;
    }
    size_t TotalBytes() const {
        size_t total = 0;
        for (const TrafficMessage& m : messages) total += m.bytes.size();
        return total;
    }

    std::vector<TrafficMessage> messages;
    int orderedReceived = 0;

private:
    static uint8_t BodyByte(uint32_t aNumber, size_t aAt) {
        return static_cast<uint8_t>((aNumber * 2654435761u + aAt * 40503u) >> 13);
    }
    static void Put32(std::string& aOut, size_t aAt, uint32_t aValue) {
        for (int i = 0; i < 4; ++i) aOut[aAt + i] = static_cast<char>((aValue >> (8 * i)) & 0xFF);
    }
    static uint32_t Get32(const std::string& aIn, size_t aAt) {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<uint32_t>(static_cast<uint8_t>(aIn[aAt + i])) << (8 * i);
        return value;
    }

    static std::string Encode(const TrafficMessage& aM, size_t aSize) {
        std::string bytes(aSize, '\0');
        if (aSize < kHeader) {
            for (size_t i = 0; i < aSize; ++i) bytes[i] = static_cast<char>(BodyByte(aM.place, i));
            return bytes;
        }
        Put32(bytes, 0, aM.number);
        bytes[4] = static_cast<char>(aM.kind);
        bytes[5] = static_cast<char>(aM.channel);
        bytes[6] = static_cast<char>(aM.priority);
        Put32(bytes, 7, aM.place);
        bytes[11] = static_cast<char>(aSize & 0xFF);
        bytes[12] = static_cast<char>((aSize >> 8) & 0xFF);
        for (size_t i = kHeader; i < aSize; ++i)
            bytes[i] = static_cast<char>(BodyByte(aM.number, i));
        return bytes;
    }

    // A message too short for the header is a tiny ordered one, told by its body alone.
    static bool Parse(const std::string& aBytes, TrafficMessage& aM) {
        if (aBytes.size() < kHeader) return false;
        aM.number = Get32(aBytes, 0);
        aM.kind = aBytes[4];
        aM.channel = aBytes[5];
        aM.priority = aBytes[6];
        aM.place = Get32(aBytes, 7);
        const size_t size = static_cast<uint8_t>(aBytes[11]) | static_cast<uint8_t>(aBytes[12])
                                                                   << 8;
        if (aM.kind < 0 || aM.kind > 4 || aM.channel < 0 || aM.channel >= kChannels ||
            size != (aBytes.size() & 0xFFFF))
            return false;
        for (size_t i = kHeader; i < aBytes.size(); ++i)
            if (static_cast<uint8_t>(aBytes[i]) != BodyByte(aM.number, i)) return false;
        return true;
    }

    bool ReceiveTiny(const std::string& aBytes, std::string& aWhy) {
        const uint32_t place = m_nextOrdered[kTinyChannel];
        for (size_t i = 0; i < aBytes.size(); ++i) {
            if (static_cast<uint8_t>(aBytes[i]) != BodyByte(place, i)) {
                aWhy = "tiny message " + std::to_string(place) + " damaged or out of order";
                return false;
            }
        }
        ++m_nextOrdered[kTinyChannel];
        ++orderedReceived;
        return true;
    }

    uint32_t m_nextOrdered[kChannels] = {};
    uint32_t m_lastSequenced[kChannels] = {};
    bool m_anySequenced[kChannels] = {};
    std::set<uint32_t> m_reliable;
};

}  // namespace rudptest

#endif
