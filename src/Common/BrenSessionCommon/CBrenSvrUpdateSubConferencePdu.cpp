#include "CBrenSvrUpdateSubConferencePdu.h"

#include "BrenAssert.h"
#include "RtByteStream.h"

CBrenSvrUpdateSubConferencePdu::CBrenSvrUpdateSubConferencePdu()
    : CBrenSvrUpdateSubConferencePdu(PDU_TYPE) {}

CBrenSvrUpdateSubConferencePdu::CBrenSvrUpdateSubConferencePdu(
    const CBrenSID& aSrc, const CBrenSID& aDst, unsigned short aCount,
    const CUpdateSubConference* aSubConferences)
    : CBrenSvrUpdateSubConferencePdu(PDU_TYPE, aSrc, aDst, aCount, aSubConferences) {}

CBrenSvrUpdateSubConferencePdu::CBrenSvrUpdateSubConferencePdu(unsigned short aType)
    : CBrenSvrPduBase(aType, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH) {}

CBrenSvrUpdateSubConferencePdu::CBrenSvrUpdateSubConferencePdu(
    unsigned short aType, const CBrenSID& aSrc, const CBrenSID& aDst, unsigned short aCount,
    const CUpdateSubConference* aSubConferences)
    : CBrenSvrPduBase(aType, aSrc, aDst, DATA_FLAG_APPLICATION, DP_HIGH),
      m_subConferences(aCount, aSubConferences) {}

int CBrenSvrUpdateSubConferencePdu::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    if (RT_FAILED(m_subConferences.Encode(stream, aBlock))) return RT_ERROR_FAILURE;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CBrenSvrUpdateSubConferencePdu::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    int rv =
        m_subConferences.Decode(stream, aBlock, 71, BREN_MODULE_SVR_PDU, 751, "m_pSubConferences");
    if (RT_FAILED(rv)) return rv;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CBrenSvrUpdateSubConferencePdu::GetLength() const {
    return CBrenSvrPduBase::GetLength() + m_subConferences.GetLength();
}
