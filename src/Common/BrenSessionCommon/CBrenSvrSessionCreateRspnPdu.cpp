#include "Common/BrenSessionCommon/CBrenSvrSessionCreateRspnPdu.h"

#include "util/h/RtByteStream.h"

CBrenSvrSessionCreateRspnPdu::CBrenSvrSessionCreateRspnPdu()
    : CBrenSvrSessionCreateRspnPdu(PDU_TYPE) {}

CBrenSvrSessionCreateRspnPdu::CBrenSvrSessionCreateRspnPdu(const CBrenSID& aSrc,
                                                           const CBrenSID& aDst,
                                                           const CSessionKey& aSessionKey,
                                                           int aResult)
    : CBrenSvrSessionCreateRspnPdu(PDU_TYPE, aSrc, aDst, aSessionKey, aResult) {}

CBrenSvrSessionCreateRspnPdu::CBrenSvrSessionCreateRspnPdu(unsigned short aType)
    : CBrenSvrPduBase(aType, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH), m_result(0) {}

CBrenSvrSessionCreateRspnPdu::CBrenSvrSessionCreateRspnPdu(unsigned short aType,
                                                           const CBrenSID& aSrc,
                                                           const CBrenSID& aDst,
                                                           const CSessionKey& aSessionKey,
                                                           int aResult)
    : CBrenSvrPduBase(aType, aSrc, aDst, DATA_FLAG_APPLICATION, DP_HIGH),
      m_sessionKey(aSessionKey),
      m_result(aResult) {}

int CBrenSvrSessionCreateRspnPdu::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_sessionKey.m_wID << m_sessionKey.m_wType << m_result;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CBrenSvrSessionCreateRspnPdu::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream >> m_sessionKey.m_wID >> m_sessionKey.m_wType >> m_result;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CBrenSvrSessionCreateRspnPdu::GetLength() const {
    return CBrenSvrPduBase::GetLength() + 8;
}
