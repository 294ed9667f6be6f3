/*
 * Writes and reads a PDU whose body is the requester's identifier followed by an int reason.
 * Encode and Decode both run the base header step first and must keep the same field order,
 * because nothing on the wire marks where a field begins.
 */
#include "Common/BrenSessionCommon/CBrenSvrLeaveNotifyPdu.h"

#include "util/h/RtByteStream.h"

CBrenSvrLeaveNotifyPdu::CBrenSvrLeaveNotifyPdu()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH),
      m_reason(0) {}

CBrenSvrLeaveNotifyPdu::CBrenSvrLeaveNotifyPdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                                               const CBrenSID& aRequestID, int aReason)
    : CBrenSvrPduBase(PDU_TYPE, aSrc, aDst, DATA_FLAG_APPLICATION, DP_HIGH),
      m_requestID(aRequestID),
      m_reason(aReason) {}

int CBrenSvrLeaveNotifyPdu::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    m_requestID.Encode(aBlock);
    stream << m_reason;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CBrenSvrLeaveNotifyPdu::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    m_requestID.Decode(aBlock);
    stream >> m_reason;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

// The 16 covers 12 bytes of identifier and 4 of reason, so with the full 32-byte header the PDU
// takes 48.
unsigned int CBrenSvrLeaveNotifyPdu::GetLength() const { return CBrenSvrPduBase::GetLength() + 16; }
