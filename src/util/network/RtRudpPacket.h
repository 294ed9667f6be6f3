#ifndef RT_RUDP_PACKET_H
#define RT_RUDP_PACKET_H

#include "util/h/RtConnectionInterface.h"

class CRtMessageBlock;

// One packet of a reliable UDP connection, from the moment it is queued for sending or decoded
// from a datagram until it is acknowledged, delivered or dropped. Records are recycled through a
// pool, so Release() rather than destruction readies one for its next use. The record owns its
// payload chain.
//
// Used on the network thread only.
struct RtRudpPacket {
    RtRudpPacket();
    // A payload still attached here is logged as an error and destroyed.
    ~RtRudpPacket();

    RtRudpPacket(const RtRudpPacket&) = delete;
    RtRudpPacket& operator=(const RtRudpPacket&) = delete;

    // Every number back to 0, the priority to 2; destroys the payload.
    void Release();

    unsigned short m_messageNumber;   // reliable kinds; assigned when first sent
    int m_priority;                   // 0 to 3, the send queue; 0 is served first
    int m_reliability;                // 0 to 4: unreliable, unreliable sequenced, reliable,
                                      // reliable sequenced, reliable ordered
    unsigned char m_orderingChannel;  // 0 to 31
    unsigned short m_orderingIndex;   // sequenced and ordered kinds
    unsigned short m_splitPacketId;
    unsigned short m_splitPacketIndex;
    unsigned short m_splitPacketCount;  // 0 for a whole message
    long long m_creationTime;           // microseconds: first send, or receipt
    long long m_lastSendTime;           // microseconds; 0 before the first send and once acked
    // Of its last transmission among the connection's, which tells apart the packets of one
    // burst that all went in the same microsecond.
    unsigned long long m_sendOrder;
    int m_resendLimit;  // resends left; -1 without limit
    unsigned char m_pduType;
    CRtMessageBlock* m_pData;  // freed with DestroyChained; may be null
};

#endif
