#include "CBrenSvrUpdatePriviledgePdu.h"

#include "BrenAssert.h"
#include "RtByteStream.h"

CBrenSvrUpdatePriviledgePdu::CBrenSvrUpdatePriviledgePdu()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH) {}

CBrenSvrUpdatePriviledgePdu::CBrenSvrUpdatePriviledgePdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                                                         unsigned short aCount,
                                                         const CUpdatePriviledge* aPriviledges)
    : CBrenSvrPduBase(PDU_TYPE, aSrc, aDst, DATA_FLAG_APPLICATION, DP_HIGH),
      m_priviledges(aCount, aPriviledges) {}

int CBrenSvrUpdatePriviledgePdu::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    if (RT_FAILED(m_priviledges.Encode(stream, aBlock))) return RT_ERROR_FAILURE;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CBrenSvrUpdatePriviledgePdu::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    int rv = m_priviledges.Decode(stream, aBlock, 20, BREN_MODULE_SVR_PDU, 1111, "m_pPriviledges");
    if (RT_FAILED(rv)) return rv;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CBrenSvrUpdatePriviledgePdu::GetLength() const {
    return CBrenSvrPduBase::GetLength() + m_priviledges.GetLength();
}
