#ifndef RT_CN_RUDP_PACKET_POOL_H
#define RT_CN_RUDP_PACKET_POOL_H

#include "util/h/RtMemoryPoolT.h"
#include "util/network/RtRudpPacket.h"

// The packet records of every reliable UDP connection of the process, recycled. A record handed
// out again has no payload and priority 2.
//
// Lives on the network thread with the flow control that owns it.
class CRtRudpPacketPool {
public:
    enum { kPreallocated = 64, kKeptOnRelease = 128 };

    CRtRudpPacketPool() : m_Pool("RudpPackPool") { m_Pool.Preallocate(kPreallocated); }

    RtRudpPacket* New() { return m_Pool.New(); }
    // Destroys the record's payload; null does nothing.
    void Delete(RtRudpPacket* aPacket) { m_Pool.Delete(aPacket); }
    void ClearPool(unsigned aKeep) { m_Pool.ClearPool(aKeep); }

    unsigned GetFreeCount() const { return m_Pool.GetFreeCount(); }
    int GetOutstandingCount() const { return m_Pool.GetOutstandingCount(); }

private:
    CRtMemoryPoolT<RtRudpPacket> m_Pool;
};

#endif
