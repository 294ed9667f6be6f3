#include "Common/BrenSessionCommon/CBrenSvrUpdateRolePdu.h"

#include "util/h/RtByteStream.h"

CBrenSvrUpdateRolePdu::CBrenSvrUpdateRolePdu()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH),
      m_oldRole(0),
      m_newRole(0) {}

CBrenSvrUpdateRolePdu::CBrenSvrUpdateRolePdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                                             const CBrenSID& aUpdatedID, unsigned int aOldRole,
                                             unsigned int aNewRole)
    : CBrenSvrPduBase(PDU_TYPE, aSrc, aDst, DATA_FLAG_APPLICATION, DP_HIGH),
      m_updatedID(aUpdatedID),
      m_oldRole(aOldRole),
      m_newRole(aNewRole) {}

int CBrenSvrUpdateRolePdu::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    m_updatedID.Encode(aBlock);
    stream << m_oldRole << m_newRole;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CBrenSvrUpdateRolePdu::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    m_updatedID.Decode(aBlock);
    stream >> m_oldRole >> m_newRole;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CBrenSvrUpdateRolePdu::GetLength() const { return CBrenSvrPduBase::GetLength() + 20; }
