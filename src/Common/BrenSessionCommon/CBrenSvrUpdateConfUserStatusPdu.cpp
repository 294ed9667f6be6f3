#include "CBrenSvrUpdateConfUserStatusPdu.h"

#include "RtByteStream.h"

CBrenSvrUpdateConfUserStatusPdu::CBrenSvrUpdateConfUserStatusPdu()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH),
      m_oldStatus(0),
      m_newStatus(0) {}

CBrenSvrUpdateConfUserStatusPdu::CBrenSvrUpdateConfUserStatusPdu(const CBrenSID& aSrc,
                                                                 const CBrenSID& aDst,
                                                                 const CBrenSID& aUpdatedID,
                                                                 unsigned int aOldStatus,
                                                                 unsigned int aNewStatus)
    : CBrenSvrPduBase(PDU_TYPE, aSrc, aDst, DATA_FLAG_APPLICATION, DP_HIGH),
      m_updatedID(aUpdatedID),
      m_oldStatus(aOldStatus),
      m_newStatus(aNewStatus) {}

int CBrenSvrUpdateConfUserStatusPdu::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    m_updatedID.Encode(aBlock);
    stream << m_oldStatus << m_newStatus;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CBrenSvrUpdateConfUserStatusPdu::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    m_updatedID.Decode(aBlock);
    stream >> m_oldStatus >> m_newStatus;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CBrenSvrUpdateConfUserStatusPdu::GetLength() const {
    return CBrenSvrPduBase::GetLength() + 20;
}
