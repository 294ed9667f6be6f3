/*
 * Carries one user identifier behind the fields of the base class. No stream is needed, because
 * the identifier encodes and decodes itself on the block right after the base part.
 */
#include "Common/BrenSessionCommon/CBrenSvrKickUserOutRqstPdu.h"

CBrenSvrKickUserOutRqstPdu::CBrenSvrKickUserOutRqstPdu()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH) {}

CBrenSvrKickUserOutRqstPdu::CBrenSvrKickUserOutRqstPdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                                                       const CBrenSID& aUserID)
    : CBrenSvrPduBase(PDU_TYPE, aSrc, aDst, DATA_FLAG_APPLICATION, DP_HIGH), m_userID(aUserID) {}

int CBrenSvrKickUserOutRqstPdu::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    return m_userID.Encode(aBlock);
}

int CBrenSvrKickUserOutRqstPdu::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    return m_userID.Decode(aBlock);
}

unsigned int CBrenSvrKickUserOutRqstPdu::GetLength() const {
    // 12 bytes is the encoded size of one identifier and must follow any change to it.
    return CBrenSvrPduBase::GetLength() + 12;
}
