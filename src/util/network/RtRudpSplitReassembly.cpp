/*
 * Collects fragments by split identifier until a message is complete and then hands it back as one
 * packet. Store() admits a fragment and calls Join() when the last one is in; Expire(), MakeRoom()
 * and Clear() drop unfinished messages through Erase(). All of them share m_dwBytes, the total of
 * the channels' m_bytes, so whatever removes a channel must subtract its bytes as well.
 */
#include "util/network/RtRudpSplitReassembly.h"

#include "util/h/RtDebug.h"
#include "util/h/RtMessageBlock.h"
#include "util/network/RtCnRudpPacketPool.h"
#include "util/network/RtRudpPacket.h"

namespace {
// What a fragment costs besides its payload, so that empty fragments are not free to hold.
const unsigned kFragmentOverhead = 64;

unsigned HeldBytes(const RtRudpPacket* aPacket) {
    return kFragmentOverhead + (aPacket->m_pData ? aPacket->m_pData->GetChainedLength() : 0);
}
}  // namespace

// Takes over aFragment whatever the result: it is returned to the pool, kept in a channel or
// merged into the joined message, so the caller must not use it afterwards. aJoined is set only
// with JOINED and then belongs to the caller.
CRtRudpSplitReassembly::Result CRtRudpSplitReassembly::Store(RtRudpPacket* aFragment,
                                                             long long aNow,
                                                             CRtRudpPacketPool& aPool,
                                                             RtRudpPacket*& aJoined) {
    aJoined = nullptr;
    const unsigned short id = aFragment->m_splitPacketId;
    const unsigned length = HeldBytes(aFragment);
    Channels::iterator it = m_Channels.find(id);
    if (it != m_Channels.end()) {
        SplitPacketChannel& channel = it->second;
        // Fragments of one message agree on count and kind. One that differs is dropped, and the
        // fragments already held stay.
        if (channel.m_fragmentCount != aFragment->m_splitPacketCount ||
            channel.m_reliability != aFragment->m_reliability) {
            RT_WARNING_TRACE(
                "[RUDP] CRtRudpSplitReassembly::Store, fragment does not fit! splitPacketID="
                << id << " splitPacketCount=" << aFragment->m_splitPacketCount
                << " expected=" << channel.m_fragmentCount
                << " reliability=" << aFragment->m_reliability << " this=" << (const void*)this);
            aPool.Delete(aFragment);
            return DROPPED;
        }
        // Repeats are dropped before room is made, so a duplicate cannot push out other messages.
        if (channel.m_fragments.count(aFragment->m_splitPacketIndex)) {
            aPool.Delete(aFragment);
            return DROPPED;
        }
    }
    // Subtracting from the limit avoids the overflow that adding to the total could cause. With a
    // limit of 1000 and 900 held, a fragment counted as 164 exceeds the remaining 100 and needs
    // room.
    if (length > m_dwMaxBytes - m_dwBytes && !MakeRoom(length, id, aPool)) {
        RT_WARNING_TRACE("[RUDP] CRtRudpSplitReassembly::Store, too much to join! bytes="
                         << m_dwBytes << " adding=" << length << " max=" << m_dwMaxBytes
                         << " this=" << (const void*)this);
        aPool.Delete(aFragment);
        return OVER_LIMIT;
    }
    it = m_Channels.find(id);
    if (it == m_Channels.end()) {
        it = m_Channels.emplace(id, SplitPacketChannel()).first;
        it->second.m_fragmentCount = aFragment->m_splitPacketCount;
        it->second.m_reliability = aFragment->m_reliability;
    }
    SplitPacketChannel& channel = it->second;
    channel.m_lastTime = aNow;
    channel.m_bytes += length;
    m_dwBytes += length;
    channel.m_fragments.emplace(aFragment->m_splitPacketIndex, aFragment);
    // Repeats were refused above, so the size counts distinct indexes and reaches the count only
    // when none is missing. A message with a count of 1 is joined at once.
    if (channel.m_fragments.size() < channel.m_fragmentCount) return STORED;
    aJoined = Join(it, aNow, aPool);
    return JOINED;
}

// Reuses the first fragment's record as the message, so its type, message number and ordering
// fields carry over, and appends the payloads of the others to it.
RtRudpPacket* CRtRudpSplitReassembly::Join(Channels::iterator aIt, long long aNow,
                                           CRtRudpPacketPool& aPool) {
    SplitPacketChannel& channel = aIt->second;
    // Indexes are below the count and unique, so a complete message holds 0 to count - 1.
    auto fragment = channel.m_fragments.begin();
    RtRudpPacket* message = fragment->second;
    for (++fragment; fragment != channel.m_fragments.end(); ++fragment) {
        RtRudpPacket* part = fragment->second;
        if (part->m_pData) {
            if (message->m_pData)
                message->m_pData->Append(part->m_pData);
            else
                message->m_pData = part->m_pData;
            // The payload now belongs to the message; clearing the pointer keeps the recycled
            // record from destroying it.
            part->m_pData = nullptr;
        }
        aPool.Delete(part);
    }
    // Subtracted before the erase, since channel refers to the entry being erased.
    m_dwBytes -= channel.m_bytes;
    m_Channels.erase(aIt);
    // A count of 0 marks the packet as a whole message from here on.
    message->m_splitPacketCount = 0;
    message->m_splitPacketIndex = 0;
    message->m_creationTime = aNow;
    message->m_lastSendTime = 0;
    return message;
}

// Returns the iterator after the erased channel, which lets the callers' loops remove entries
// while walking the map.
CRtRudpSplitReassembly::Channels::iterator CRtRudpSplitReassembly::Erase(Channels::iterator aIt,
                                                                         CRtRudpPacketPool& aPool) {
    for (auto& fragment : aIt->second.m_fragments) aPool.Delete(fragment.second);
    m_dwBytes -= aIt->second.m_bytes;
    return m_Channels.erase(aIt);
}

// Drops the unfinished unreliable messages except aKeep, the one the new fragment belongs to.
// Reliable ones stay even when the room is still too small, and the caller then gets false.
bool CRtRudpSplitReassembly::MakeRoom(unsigned aBytes, unsigned short aKeep,
                                      CRtRudpPacketPool& aPool) {
    // All at once, so that a flood of fragments pays for one walk per cap's worth of them.
    for (auto it = m_Channels.begin(); it != m_Channels.end();) {
        if (it->first != aKeep && IsUnreliable(it->second.m_reliability))
            it = Erase(it, aPool);
        else
            ++it;
    }
    return aBytes <= m_dwMaxBytes - m_dwBytes;
}

void CRtRudpSplitReassembly::Expire(long long aNow, CRtRudpPacketPool& aPool) {
    // A clock set back runs the walk at once.
    if (aNow < m_llNextExpire && aNow >= m_llNextExpire - kExpireEveryUs) return;
    m_llNextExpire = aNow + kExpireEveryUs;
    for (auto it = m_Channels.begin(); it != m_Channels.end();) {
        // Age runs from the last stored fragment, so a long message stays as long as new pieces
        // keep coming.
        const long long age = aNow - it->second.m_lastTime;
        if (age > m_llMaxAge || (IsUnreliable(it->second.m_reliability) && age > m_llUnreliableAge))
            it = Erase(it, aPool);
        else
            ++it;
    }
}

// Going through Erase() returns the fragments to the pool and brings m_dwBytes down with them.
void CRtRudpSplitReassembly::Clear(CRtRudpPacketPool& aPool) {
    for (auto it = m_Channels.begin(); it != m_Channels.end();) it = Erase(it, aPool);
}
