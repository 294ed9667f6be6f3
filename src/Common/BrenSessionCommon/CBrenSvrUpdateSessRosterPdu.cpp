#include "Common/BrenSessionCommon/CBrenSvrUpdateSessRosterPdu.h"

#include "Common/BrenSessionCommon/BrenAssert.h"
#include "util/h/RtByteStream.h"

CBrenSvrUpdateSessRosterPdu::CBrenSvrUpdateSessRosterPdu()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH) {}

CBrenSvrUpdateSessRosterPdu::CBrenSvrUpdateSessRosterPdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                                                         const CSessionKey& aSessionKey,
                                                         unsigned short aCount,
                                                         const CUpdateSessRoster* aRosters)
    : CBrenSvrPduBase(PDU_TYPE, aSrc, aDst, DATA_FLAG_APPLICATION, DP_HIGH),
      m_sessionKey(aSessionKey),
      m_rosters(aCount, aRosters) {}

int CBrenSvrUpdateSessRosterPdu::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_sessionKey.m_wID << m_sessionKey.m_wType;
    if (RT_FAILED(m_rosters.Encode(stream, aBlock))) return RT_ERROR_FAILURE;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CBrenSvrUpdateSessRosterPdu::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream >> m_sessionKey.m_wID >> m_sessionKey.m_wType;
    int rv = m_rosters.Decode(stream, aBlock, 19, __FILE__, __LINE__, "m_pRosters");
    if (RT_FAILED(rv)) return rv;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CBrenSvrUpdateSessRosterPdu::GetLength() const {
    return CBrenSvrPduBase::GetLength() + 4 + m_rosters.GetLength();
}
