#include "CBrenSvrUpdateConfResourcePdu.h"

#include "BrenAssert.h"
#include "RtByteStream.h"

CBrenSvrUpdateConfResourcePdu::CBrenSvrUpdateConfResourcePdu()
    : CBrenSvrUpdateConfResourcePdu(PDU_TYPE) {}

CBrenSvrUpdateConfResourcePdu::CBrenSvrUpdateConfResourcePdu(const CBrenSID& aSrc,
                                                             const CBrenSID& aDst,
                                                             unsigned short aCount,
                                                             const CUpdateResource* aResources)
    : CBrenSvrUpdateConfResourcePdu(PDU_TYPE, aSrc, aDst, aCount, aResources) {}

CBrenSvrUpdateConfResourcePdu::CBrenSvrUpdateConfResourcePdu(unsigned short aType)
    : CBrenSvrPduBase(aType, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH) {}

CBrenSvrUpdateConfResourcePdu::CBrenSvrUpdateConfResourcePdu(unsigned short aType,
                                                             const CBrenSID& aSrc,
                                                             const CBrenSID& aDst,
                                                             unsigned short aCount,
                                                             const CUpdateResource* aResources)
    : CBrenSvrPduBase(aType, aSrc, aDst, DATA_FLAG_APPLICATION, DP_HIGH),
      m_resources(aCount, aResources) {}

int CBrenSvrUpdateConfResourcePdu::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    if (RT_FAILED(m_resources.Encode(stream, aBlock))) return RT_ERROR_FAILURE;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CBrenSvrUpdateConfResourcePdu::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    int rv = m_resources.Decode(stream, aBlock, 16, BREN_MODULE_SVR_PDU, 833, "m_pResources");
    if (RT_FAILED(rv)) return rv;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CBrenSvrUpdateConfResourcePdu::GetLength() const {
    return CBrenSvrPduBase::GetLength() + m_resources.GetLength();
}
