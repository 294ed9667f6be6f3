#include "Common/BrenSessionCommon/CBrenSvrShareData.h"

CBrenSvrShareData::CBrenSvrShareData()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_SHARE_DATA, DP_HIGH) {}

CBrenSvrShareData::CBrenSvrShareData(const CBrenSID& aDst, CRtMessageBlock& aData)
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), aDst, DATA_FLAG_SHARE_DATA, DP_HIGH) {
    m_data.Keep(&aData);
}

int CBrenSvrShareData::Encode(CRtMessageBlock& aBlock) const {
    if (m_data.IsLost()) return RT_ERROR_OUT_OF_MEMORY;
    CBrenSvrPduBase::Encode(aBlock);
    m_data.LinkBehind(aBlock);
    return RT_OK;
}

int CBrenSvrShareData::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    m_data.TakeRest(aBlock);
    return RT_OK;
}
