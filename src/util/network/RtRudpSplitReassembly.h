#ifndef RT_RUDP_SPLIT_REASSEMBLY_H
#define RT_RUDP_SPLIT_REASSEMBLY_H

#include <map>

#include "util/network/SplitPacketChannel.h"

class CRtRudpPacketPool;
struct RtRudpPacket;

// Joins the fragments of long messages again. Everything about a fragment is the peer's word, so
// the state is bounded: a fragment whose count or kind disagrees with its message's is dropped,
// the payload held is capped, and messages that stop receiving fragments expire.
//
// Lives on the network thread with its connection.
class CRtRudpSplitReassembly {
public:
    enum Result {
        STORED,     // kept; the message is not complete yet
        JOINED,     // the fragment completed its message, which aJoined now holds
        DROPPED,    // a duplicate or a fragment that does not fit its message
        OVER_LIMIT  // holding it would pass the cap even after evicting unreliable messages
    };

    CRtRudpSplitReassembly(unsigned aMaxBytes, long long aUnreliableAgeUs, long long aMaxAgeUs)
        : m_dwMaxBytes(aMaxBytes),
          m_llUnreliableAge(aUnreliableAgeUs),
          m_llMaxAge(aMaxAgeUs),
          m_dwBytes(0),
          m_llNextExpire(0) {}

    // Takes aFragment in every case; a joined message is a whole packet (fragment count 0)
    // stamped with aNow, its payload the fragments' payloads in index order.
    Result Store(RtRudpPacket* aFragment, long long aNow, CRtRudpPacketPool& aPool,
                 RtRudpPacket*& aJoined);
    // Drops unreliable messages whose latest fragment is older than the unreliable age, and
    // every message older than the maximum age. Walks the messages at most every 100 ms of
    // aNow, so a flood of fragments does not walk them once each.
    void Expire(long long aNow, CRtRudpPacketPool& aPool);
    void Clear(CRtRudpPacketPool& aPool);

    unsigned GetBytes() const { return m_dwBytes; }
    unsigned GetMessageCount() const { return static_cast<unsigned>(m_Channels.size()); }

private:
    typedef std::map<unsigned short, SplitPacketChannel> Channels;
    enum { kExpireEveryUs = 100000 };

    static bool IsUnreliable(int aReliability) { return aReliability < 2; }
    Channels::iterator Erase(Channels::iterator aIt, CRtRudpPacketPool& aPool);
    RtRudpPacket* Join(Channels::iterator aIt, long long aNow, CRtRudpPacketPool& aPool);
    // Evicts every unreliable message but aKeep's; false when aBytes more still do not fit.
    bool MakeRoom(unsigned aBytes, unsigned short aKeep, CRtRudpPacketPool& aPool);

    Channels m_Channels;
    unsigned m_dwMaxBytes;
    long long m_llUnreliableAge;
    long long m_llMaxAge;
    unsigned m_dwBytes;
    long long m_llNextExpire;
};

#endif
