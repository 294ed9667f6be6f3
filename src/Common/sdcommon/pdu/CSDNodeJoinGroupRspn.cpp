#include "Common/sdcommon/pdu/CSDNodeJoinGroupRspn.h"

#include "util/h/RtByteStream.h"

CSDNodeJoinGroupRspn::CSDNodeJoinGroupRspn()
    : CSDNodeJoinGroupRspn(TYPE_NODE_JOIN_GROUP_RSPN, CBrenSID(), CBrenSID(), CBrenSID(),
                           CBrenSID(), CBrenSID(), CBrenSID(), CBrenSID(), CRtString(), 0,
                           TransportAddress()) {}

CSDNodeJoinGroupRspn::CSDNodeJoinGroupRspn(const CBrenSID& aSrc, const CBrenSID& aDst,
                                           const CBrenSID& aNodeID, const CBrenSID& aUpperServerID,
                                           const CBrenSID& aChannelAllUserID,
                                           const CBrenSID& aChannelAllServerID,
                                           const CBrenSID& aChannelAllID, const CRtString& aText,
                                           int aResult, const TransportAddress& aExternalAddress)
    : CSDNodeJoinGroupRspn(TYPE_NODE_JOIN_GROUP_RSPN, aSrc, aDst, aNodeID, aUpperServerID,
                           aChannelAllUserID, aChannelAllServerID, aChannelAllID, aText, aResult,
                           aExternalAddress) {}

CSDNodeJoinGroupRspn::CSDNodeJoinGroupRspn(unsigned short aType, const CBrenSID& aSrc,
                                           const CBrenSID& aDst, const CBrenSID& aNodeID,
                                           const CBrenSID& aUpperServerID,
                                           const CBrenSID& aChannelAllUserID,
                                           const CBrenSID& aChannelAllServerID,
                                           const CBrenSID& aChannelAllID, const CRtString& aText,
                                           int aResult, const TransportAddress& aExternalAddress)
    : CSDPduBase(aType, aSrc, aDst, DATA_FLAG_CONTROL),
      m_nodeID(aNodeID),
      m_upperServerID(aUpperServerID),
      m_channelAllUserID(aChannelAllUserID),
      m_channelAllServerID(aChannelAllServerID),
      m_channelAllID(aChannelAllID),
      m_text(aText),
      m_result(aResult),
      m_externalAddress(aExternalAddress) {}

unsigned int CSDNodeJoinGroupRspn::GetLength() const {
    return FIXED_LENGTH +
           static_cast<unsigned int>(m_text.length() + m_externalAddress.m_strHost.length());
}

int CSDNodeJoinGroupRspn::Encode(CRtMessageBlock& aBlock) const {
    int header = CSDPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_nodeID << m_upperServerID << m_channelAllUserID << m_channelAllServerID
           << m_channelAllID << m_text << m_result << m_externalAddress.m_strHost
           << m_externalAddress.m_wPort << static_cast<unsigned char>(m_externalAddress.m_nType);
    return header == RT_OK && stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CSDNodeJoinGroupRspn::Decode(CRtMessageBlock& aBlock) {
    int header = CSDPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    unsigned char kind = static_cast<unsigned char>(m_externalAddress.m_nType);
    stream >> m_nodeID >> m_upperServerID >> m_channelAllUserID >> m_channelAllServerID >>
        m_channelAllID >> m_text >> m_result >> m_externalAddress.m_strHost >>
        m_externalAddress.m_wPort >> kind;
    m_externalAddress.m_nType = static_cast<Net_Protocol_Type>(kind);
    return header == RT_OK && stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}
