/*
 * Adds one server id behind the multi-address reply and leaves every other field to the base
 * class. The public constructors delegate to the protected ones with this class's own type word,
 * while a derived class can pass a different one and reuse the same coding.
 */
#include "Common/GcClientPdu/CGcClientPduConfPingRspn.h"

#include "util/h/RtByteStream.h"

CGcClientPduConfPingRspn::CGcClientPduConfPingRspn() : CGcClientPduConfPingRspn(PDU_TYPE) {}

CGcClientPduConfPingRspn::CGcClientPduConfPingRspn(const CRtString& aText1, const CRtString& aText2,
                                                   unsigned int aServerID,
                                                   const std::vector<TransportAddress>& aServers,
                                                   const TransportAddress& aRoot, int aJoinResult)
    : CGcClientPduConfPingRspn(PDU_TYPE, aText1, aText2, aServerID, aServers, aRoot, aJoinResult) {}

// The server id stays 0 until a Decode fills it.
CGcClientPduConfPingRspn::CGcClientPduConfPingRspn(unsigned short aType)
    : CGcClientPduCpRspn_MultiAddress(aType), m_serverID(0) {}

CGcClientPduConfPingRspn::CGcClientPduConfPingRspn(unsigned short aType, const CRtString& aText1,
                                                   const CRtString& aText2, unsigned int aServerID,
                                                   const std::vector<TransportAddress>& aServers,
                                                   const TransportAddress& aRoot, int aJoinResult)
    : CGcClientPduCpRspn_MultiAddress(aType, aText1, aText2, aServers, aRoot, aJoinResult),
      m_serverID(aServerID) {}

// The base part has to go first, because the id is appended wherever the block ends at that
// moment.
int CGcClientPduConfPingRspn::Encode(CRtMessageBlock& aBlock) const {
    int rv = CGcClientPduCpRspn_MultiAddress::Encode(aBlock);
    if (RT_FAILED(rv)) return rv;
    CRtByteStreamIntel stream(aBlock);
    stream << m_serverID;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CGcClientPduConfPingRspn::Decode(CRtMessageBlock& aBlock) {
    // Leaves the read position just behind the base fields, where the id begins; if it fails, the
    // id keeps its former value.
    int rv = CGcClientPduCpRspn_MultiAddress::Decode(aBlock);
    if (RT_FAILED(rv)) return rv;
    CRtByteStreamIntel stream(aBlock);
    stream >> m_serverID;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CGcClientPduConfPingRspn::GetLength() const {
    // The 4 bytes are the server id.
    return CGcClientPduCpRspn_MultiAddress::GetLength() + 4;
}
