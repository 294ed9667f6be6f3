/*
 * Writes and reads a PDU as the base class's header followed by an opaque payload. Decoding takes
 * whatever the header left as payload, so the header must be read first.
 */
#include "Common/BrenSessionCommon/CAppDataBetweenClientAndTCS.h"

CAppDataBetweenClientAndTCS::CAppDataBetweenClientAndTCS()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH) {}

CAppDataBetweenClientAndTCS::CAppDataBetweenClientAndTCS(const CBrenSID& aSrc, const CBrenSID& aDst,
                                                         CRtMessageBlock* aData)
    : CBrenSvrPduBase(PDU_TYPE, aSrc, aDst, DATA_FLAG_APPLICATION, DP_HIGH) {
    m_data.Keep(aData);
}

int CAppDataBetweenClientAndTCS::Encode(CRtMessageBlock& aBlock) const {
    // Checked before the header is written, so a PDU whose payload was lost leaves aBlock
    // untouched.
    if (m_data.IsLost()) return RT_ERROR_OUT_OF_MEMORY;
    CBrenSvrPduBase::Encode(aBlock);
    m_data.LinkBehind(aBlock);
    return RT_OK;
}

int CAppDataBetweenClientAndTCS::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    m_data.TakeRest(aBlock);
    return RT_OK;
}

unsigned int CAppDataBetweenClientAndTCS::GetLength() const {
    return CBrenSvrPduBase::GetLength() + m_data.GetLength();
}
