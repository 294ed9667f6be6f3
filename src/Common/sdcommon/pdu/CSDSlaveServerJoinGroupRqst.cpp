#include "Common/sdcommon/pdu/CSDSlaveServerJoinGroupRqst.h"

CSDSlaveServerJoinGroupRqst::CSDSlaveServerJoinGroupRqst()
    : CSDPduBase(TYPE_SLAVE_JOIN_GROUP_RQST, CBrenSID(), CBrenSID(), DATA_FLAG_CONTROL) {}

CSDSlaveServerJoinGroupRqst::CSDSlaveServerJoinGroupRqst(const CBrenSID& aSrc, const CBrenSID& aDst,
                                                         const CSDGroupInfo& aGroupInfo)
    : CSDPduBase(TYPE_SLAVE_JOIN_GROUP_RQST, aSrc, aDst, DATA_FLAG_CONTROL),
      m_groupInfo(aGroupInfo) {}

int CSDSlaveServerJoinGroupRqst::Encode(CRtMessageBlock& aBlock) const {
    int header = CSDPduBase::Encode(aBlock);
    int body = m_groupInfo.Encode(aBlock);
    return header == RT_OK && body == RT_OK ? RT_OK : RT_ERROR_FAILURE;
}

int CSDSlaveServerJoinGroupRqst::Decode(CRtMessageBlock& aBlock) {
    int header = CSDPduBase::Decode(aBlock);
    int body = m_groupInfo.Decode(aBlock);
    return header == RT_OK && body == RT_OK ? RT_OK : RT_ERROR_FAILURE;
}
