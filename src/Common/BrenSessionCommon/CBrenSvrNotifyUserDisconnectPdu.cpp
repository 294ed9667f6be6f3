/*
 * Writes and reads a PDU that carries a whole roster record and then a u32 role. The base class
 * handles the header, the record codes itself straight on the block, and the role goes through the
 * local stream, whose state alone gives the result.
 */
#include "Common/BrenSessionCommon/CBrenSvrNotifyUserDisconnectPdu.h"

#include "util/h/RtByteStream.h"

CBrenSvrNotifyUserDisconnectPdu::CBrenSvrNotifyUserDisconnectPdu()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH),
      m_role(0) {}

CBrenSvrNotifyUserDisconnectPdu::CBrenSvrNotifyUserDisconnectPdu(const CBrenSID& aSrc,
                                                                 const CBrenSID& aDst,
                                                                 const CBrenRosterInfo& aUserInfo,
                                                                 unsigned int aRole)
    : CBrenSvrPduBase(PDU_TYPE, aSrc, aDst, DATA_FLAG_APPLICATION, DP_HIGH),
      m_userInfo(aUserInfo),
      m_role(aRole) {}

int CBrenSvrNotifyUserDisconnectPdu::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    m_userInfo.Encode(aBlock);
    stream << m_role;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CBrenSvrNotifyUserDisconnectPdu::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    // The record must be read before the role: its length varies, so only its own Decode can find
    // where the role starts.
    m_userInfo.Decode(aBlock);
    stream >> m_role;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CBrenSvrNotifyUserDisconnectPdu::GetLength() const {
    // The 4 is the role; the record is asked for its length each time.
    return CBrenSvrPduBase::GetLength() + 4 + m_userInfo.GetLength();
}
