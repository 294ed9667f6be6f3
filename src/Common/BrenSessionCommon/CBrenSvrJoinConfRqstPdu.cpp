/*
 * Carries a conference description behind the fields of the base class. It opens no stream of its
 * own: the description encodes, decodes and measures itself, and its result code is passed on
 * unchanged to the caller.
 */
#include "Common/BrenSessionCommon/CBrenSvrJoinConfRqstPdu.h"

CBrenSvrJoinConfRqstPdu::CBrenSvrJoinConfRqstPdu()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH) {}

CBrenSvrJoinConfRqstPdu::CBrenSvrJoinConfRqstPdu(const CConfDetailInfo& aConfInfo)
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH),
      m_confInfo(aConfInfo) {}

int CBrenSvrJoinConfRqstPdu::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    return m_confInfo.Encode(aBlock);
}

int CBrenSvrJoinConfRqstPdu::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    return m_confInfo.Decode(aBlock);
}

unsigned int CBrenSvrJoinConfRqstPdu::GetLength() const {
    return CBrenSvrPduBase::GetLength() + m_confInfo.GetLength();
}
