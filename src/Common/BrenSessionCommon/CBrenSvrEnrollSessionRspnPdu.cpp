/*
 * Carries a session key, three identifiers and a signed result behind the fields of the base
 * class. The key and result pass through the stream, while each identifier encodes and decodes
 * itself on the same block in between. The byte layout is thus fixed by the order of the calls,
 * which is the same in Encode and Decode.
 */
#include "Common/BrenSessionCommon/CBrenSvrEnrollSessionRspnPdu.h"

#include "util/h/RtByteStream.h"

CBrenSvrEnrollSessionRspnPdu::CBrenSvrEnrollSessionRspnPdu()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH),
      m_result(0) {}

CBrenSvrEnrollSessionRspnPdu::CBrenSvrEnrollSessionRspnPdu(
    const CBrenSID& aSrc, const CBrenSID& aDst, const CSessionKey& aSessionKey,
    const CBrenSID& aUserID, const CBrenSID& aSessServerID, const CBrenSID& aSessTopServerID,
    int aResult)
    : CBrenSvrPduBase(PDU_TYPE, aSrc, aDst, DATA_FLAG_APPLICATION, DP_HIGH),
      m_sessionKey(aSessionKey),
      m_userID(aUserID),
      m_sessServerID(aSessServerID),
      m_sessTopServerID(aSessTopServerID),
      m_result(aResult) {}

int CBrenSvrEnrollSessionRspnPdu::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_sessionKey.m_wID << m_sessionKey.m_wType;
    m_userID.Encode(aBlock);
    m_sessServerID.Encode(aBlock);
    m_sessTopServerID.Encode(aBlock);
    stream << m_result;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CBrenSvrEnrollSessionRspnPdu::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream >> m_sessionKey.m_wID >> m_sessionKey.m_wType;
    // The three identifiers are of one type, so exchanging two of these calls would still decode
    // without an error but assign the identifiers to the wrong members. Keep the order user,
    // session server, session top server.
    m_userID.Decode(aBlock);
    m_sessServerID.Decode(aBlock);
    m_sessTopServerID.Decode(aBlock);
    stream >> m_result;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CBrenSvrEnrollSessionRspnPdu::GetLength() const {
    return CBrenSvrPduBase::GetLength() + 56;
}
