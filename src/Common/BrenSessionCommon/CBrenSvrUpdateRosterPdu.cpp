#include "CBrenSvrUpdateRosterPdu.h"

#include "BrenAssert.h"
#include "RtByteStream.h"

CBrenSvrUpdateRosterPdu::CBrenSvrUpdateRosterPdu()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH) {}

CBrenSvrUpdateRosterPdu::CBrenSvrUpdateRosterPdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                                                 unsigned short aCount,
                                                 const CUpdateRoster* aRosters)
    : CBrenSvrPduBase(PDU_TYPE, aSrc, aDst, DATA_FLAG_APPLICATION, DP_HIGH),
      m_rosters(aCount, aRosters) {}

int CBrenSvrUpdateRosterPdu::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    if (RT_FAILED(m_rosters.Encode(stream, aBlock))) return RT_ERROR_FAILURE;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CBrenSvrUpdateRosterPdu::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    int rv = m_rosters.Decode(stream, aBlock, 43, BREN_MODULE_SVR_PDU, 1045, "m_pRosters");
    if (RT_FAILED(rv)) return rv;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CBrenSvrUpdateRosterPdu::GetLength() const {
    return CBrenSvrPduBase::GetLength() + m_rosters.GetLength();
}
