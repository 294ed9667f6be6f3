#include "Common/sdcommon/pdu/CSDNodeJoinGroupRqst.h"

#include "util/h/RtByteStream.h"

CSDNodeJoinGroupRqst::CSDNodeJoinGroupRqst()
    : CSDNodeJoinGroupRqst(TYPE_NODE_JOIN_GROUP_RQST, CBrenSID(), CBrenSID(), CSDGroupInfo(),
                           TransportAddress(), 0) {}

CSDNodeJoinGroupRqst::CSDNodeJoinGroupRqst(const CSDGroupInfo& aGroupInfo,
                                           const TransportAddress& aLocalAddress,
                                           unsigned int aCapability)
    : CSDNodeJoinGroupRqst(TYPE_NODE_JOIN_GROUP_RQST, CBrenSID(), CBrenSID(), aGroupInfo,
                           aLocalAddress, aCapability) {}

CSDNodeJoinGroupRqst::CSDNodeJoinGroupRqst(unsigned short aType, const CBrenSID& aSrc,
                                           const CBrenSID& aDst, const CSDGroupInfo& aGroupInfo,
                                           const TransportAddress& aLocalAddress,
                                           unsigned int aCapability)
    : CSDPduBase(aType, aSrc, aDst, DATA_FLAG_CONTROL),
      m_groupInfo(aGroupInfo),
      m_localAddress(aLocalAddress),
      m_capability(aCapability) {}

unsigned int CSDNodeJoinGroupRqst::GetLength() const {
    return FIXED_LENGTH + static_cast<unsigned int>(m_groupInfo.m_groupID.length() +
                                                    m_groupInfo.m_groupName.length() +
                                                    m_localAddress.m_strHost.length());
}

int CSDNodeJoinGroupRqst::Encode(CRtMessageBlock& aBlock) const {
    int header = CSDPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_groupInfo.m_groupID << static_cast<unsigned char>(m_groupInfo.m_value)
           << m_groupInfo.m_groupName << m_groupInfo.m_p2p << m_localAddress.m_strHost
           << m_localAddress.m_wPort << static_cast<unsigned char>(m_localAddress.m_nType)
           << m_capability;
    return header == RT_OK && stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CSDNodeJoinGroupRqst::Decode(CRtMessageBlock& aBlock) {
    int header = CSDPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    unsigned char fileMode = static_cast<unsigned char>(m_groupInfo.m_value);
    unsigned char kind = static_cast<unsigned char>(m_localAddress.m_nType);
    stream >> m_groupInfo.m_groupID >> fileMode >> m_groupInfo.m_groupName >> m_groupInfo.m_p2p >>
        m_localAddress.m_strHost >> m_localAddress.m_wPort >> kind >> m_capability;
    m_groupInfo.m_value = fileMode;
    m_localAddress.m_nType = static_cast<Net_Protocol_Type>(kind);
    return header == RT_OK && stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}
