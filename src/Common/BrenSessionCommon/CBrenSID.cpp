/*
 * Checks, encodes and prints the packed node identifier. The Encode and Decode members wrap a
 * validity check around the stream operators, which move the actual bytes.
 */
#include "Common/BrenSessionCommon/CBrenSID.h"

#include <cstdio>

#include "Common/BrenSessionCommon/BrenAssert.h"
#include "Common/BrenSessionCommon/VirtualIPParser.h"

CBrenSID CBrenSID::GetNodeId() const {
    // The low 8 bits are the index: 0x01300205 becomes 0x01300200.
    CBrenSID node(m_dwBuffer & ~0xFFu);
    node.m_VirtualIP = m_VirtualIP;
    return node;
}

int CBrenSID::IsValid() const {
    IType type = GetType();
    // 0x01100100 is of type 1 and invalid while the virtual IP is 0; 0x01200100, of type 2, needs
    // none.
    if ((type == TYPE_1 || type == TYPE_3) && m_VirtualIP == 0) return 0;
    return m_dwBuffer != 0;
}

int CBrenSID::Encode(CRtMessageBlock& aBlock) const {
    // A packed value of 0 with a virtual IP still set, as Clear can leave it, is refused too,
    // before anything is written.
    if (!IsValid() && !IsAllZero()) {
        BrenAssertFailed(BREN_MODULE_API_DEFINE, 39,
                         "IsValid() || ( m_dwBuffer == 0 && m_VirtualIP == 0 )");
        return RT_ERROR_FAILURE;
    }
    CRtByteStreamIntel stream(aBlock);
    stream << *this;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CBrenSID::Decode(CRtMessageBlock& aBlock) {
    CRtByteStreamIntel stream(aBlock);
    stream >> *this;
    // The check follows the read, so a refused identifier has already been consumed from the block
    // and stored in this object.
    if (!IsValid() && !IsAllZero()) {
        BrenAssertFailed(BREN_MODULE_API_DEFINE, 53,
                         "IsValid() || ( m_dwBuffer == 0 && m_VirtualIP == 0 )");
        return RT_ERROR_FAILURE;
    }
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

CRtByteStreamIntel& operator<<(CRtByteStreamIntel& aStream, const CBrenSID& aId) {
    return aStream << aId.m_dwBuffer << aId.m_VirtualIP;
}

CRtByteStreamIntel& operator>>(CRtByteStreamIntel& aStream, CBrenSID& aId) {
    return aStream >> aId.m_dwBuffer >> aId.m_VirtualIP;
}

CRtLog::CRtLogRecorder& operator<<(CRtLog::CRtLogRecorder& aRecorder, const CBrenSID& aId) {
    char text[128] = {0};
    // N is the whole node id, with server and type, not the 12-bit sequence: 0x01300205 prints
    // N:19923456.
    snprintf(text, sizeof(text), "%u[S:%u T:%u N:%u V:%s]", aId.GetBuffer(), aId.GetServerId(),
             static_cast<unsigned int>(aId.GetType()), aId.GetNodeId().GetBuffer(),
             VirtualIPParser(aId.GetVirtualIP()).Parser().c_str());
    return aRecorder << text;
}
