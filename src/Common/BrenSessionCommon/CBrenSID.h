#ifndef CBREN_SID_H
#define CBREN_SID_H

#include "util/h/RtByteStream.h"
#include "util/h/RtLog.h"
#include "util/h/RtMessageBlock.h"

// The identifier of a node of the conference network: a server, a conference, a participant,
// a session roster entry or a channel. A packed 32-bit value (server 8 bits, type 4, node
// sequence 12, index 8, from the top) and a 64-bit virtual IP that some types need. Identity
// is the packed value alone: the virtual IP never takes part in comparisons.
class CBrenSID {
public:
    // The type field. Identifiers of types 1 and 3 are valid only with a virtual IP; type 6 is
    // the fixed audio destination's. The other values are the servers' to assign.
    enum IType : unsigned int {
        TYPE_NONE = 0,
        TYPE_1 = 1,
        TYPE_3 = 3,
        TYPE_VOIP = 6,
    };

    constexpr explicit CBrenSID(unsigned int aId = 0) : m_dwBuffer(aId), m_VirtualIP(0) {}
    // Nothing is masked: a value wider than its field spills into the neighbouring bits.
    constexpr CBrenSID(IType aType, unsigned int aServerId, unsigned int aNodeSequence,
                       unsigned int aIndex, long long aVirtualIP)
        : m_dwBuffer((aServerId << 24) | (static_cast<unsigned int>(aType) << 20) |
                     (aNodeSequence << 8) | aIndex),
          m_VirtualIP(aVirtualIP) {}

    // Both keep the virtual IP.
    void Clear() { m_dwBuffer = 0; }
    void SetId(unsigned int aId) { m_dwBuffer = aId; }

    unsigned int GetBuffer() const { return m_dwBuffer; }
    operator unsigned int() const { return m_dwBuffer; }
    unsigned int GetServerId() const { return m_dwBuffer >> 24; }
    IType GetType() const { return static_cast<IType>((m_dwBuffer >> 20) & 0xF); }
    unsigned int GetNodeSequence() const { return (m_dwBuffer >> 8) & 0xFFF; }
    long long GetVirtualIP() const { return m_VirtualIP; }
    void SetVirtualIP(long long aVirtualIP) { m_VirtualIP = aVirtualIP; }

    // The identifier of the node as a whole: the index cleared, the virtual IP kept.
    CBrenSID GetNodeId() const;
    int IsValid() const;

    unsigned int GetLength() const { return 12; }
    // The validated form: only valid or all-zero identifiers are written or accepted.
    int Encode(CRtMessageBlock& aBlock) const;
    int Decode(CRtMessageBlock& aBlock);

    bool operator==(const CBrenSID& aOther) const { return m_dwBuffer == aOther.m_dwBuffer; }
    bool operator!=(const CBrenSID& aOther) const { return m_dwBuffer != aOther.m_dwBuffer; }
    bool operator==(const unsigned int& aId) const { return m_dwBuffer == aId; }
    bool operator!=(const unsigned int& aId) const { return m_dwBuffer != aId; }
    bool operator==(const int& aId) const { return m_dwBuffer == static_cast<unsigned int>(aId); }
    bool operator!=(const int& aId) const { return m_dwBuffer != static_cast<unsigned int>(aId); }
    bool operator<(const CBrenSID& aOther) const { return m_dwBuffer < aOther.m_dwBuffer; }

private:
    friend CRtByteStreamIntel& operator<<(CRtByteStreamIntel& aStream, const CBrenSID& aId);
    friend CRtByteStreamIntel& operator>>(CRtByteStreamIntel& aStream, CBrenSID& aId);

    bool IsAllZero() const { return m_dwBuffer == 0 && m_VirtualIP == 0; }

    unsigned int m_dwBuffer;
    long long m_VirtualIP;
};

// The 12 bytes without a validity check, for the fields that must carry any value; a short
// read leaves the caller's stream failed.
CRtByteStreamIntel& operator<<(CRtByteStreamIntel& aStream, const CBrenSID& aId);
CRtByteStreamIntel& operator>>(CRtByteStreamIntel& aStream, CBrenSID& aId);

// The speaker channel of the audio and video components; the same value as the fixed audio
// destination of the compact audio PDU.
constexpr CBrenSID voip_Speaker_Channel_id(CBrenSID::TYPE_VOIP, 0, 3, 0,
                                           static_cast<long long>(0xFE00000000000000ull));

// The log form: packed[S:server T:type N:node V:virtual IP].
CRtLog::CRtLogRecorder& operator<<(CRtLog::CRtLogRecorder& aRecorder, const CBrenSID& aId);

#endif
