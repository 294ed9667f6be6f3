#include "Common/BrenSessionCommon/CBrenSvrSessionCreateIndicatePdu.h"

#include "util/h/RtByteStream.h"

CBrenSvrSessionCreateIndicatePdu::CBrenSvrSessionCreateIndicatePdu()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH) {}

CBrenSvrSessionCreateIndicatePdu::CBrenSvrSessionCreateIndicatePdu(
    const CBrenSID& aSrc, const CBrenSID& aDst, const CBrenSID& aSessTopServerID,
    const CBrenSID& aSessCreatorID, const CSessionKey& aSessionKey, const CRtString& aUserData,
    const CBrenSID& aThirdID, const CBrenSID& aFourthID, const CBrenSID& aFifthID)
    : CBrenSvrPduBase(PDU_TYPE, aSrc, aDst, DATA_FLAG_APPLICATION, DP_HIGH),
      m_sessionKey(aSessionKey),
      m_sessTopServerID(aSessTopServerID),
      m_sessCreatorID(aSessCreatorID),
      m_userData(aUserData),
      m_thirdID(aThirdID),
      m_fourthID(aFourthID),
      m_fifthID(aFifthID) {}

int CBrenSvrSessionCreateIndicatePdu::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_sessionKey.m_wID << m_sessionKey.m_wType;
    m_sessTopServerID.Encode(aBlock);
    m_sessCreatorID.Encode(aBlock);
    stream << m_userData << m_thirdID << m_fourthID << m_fifthID;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CBrenSvrSessionCreateIndicatePdu::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream >> m_sessionKey.m_wID >> m_sessionKey.m_wType;
    m_sessTopServerID.Decode(aBlock);
    m_sessCreatorID.Decode(aBlock);
    stream >> m_userData >> m_thirdID >> m_fourthID >> m_fifthID;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CBrenSvrSessionCreateIndicatePdu::GetLength() const {
    return CBrenSvrPduBase::GetLength() + 64 + CRtByteStreamIntel::StringStreamLength(m_userData);
}
