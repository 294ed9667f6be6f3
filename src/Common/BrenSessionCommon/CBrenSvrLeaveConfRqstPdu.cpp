/*
 * Carries a close flag and a reason, both signed, behind the fields of the base class. Encode and
 * Decode run the base step first and then stream the two values in the same order; the state of
 * the stream decides the result.
 */
#include "Common/BrenSessionCommon/CBrenSvrLeaveConfRqstPdu.h"

#include "util/h/RtByteStream.h"

CBrenSvrLeaveConfRqstPdu::CBrenSvrLeaveConfRqstPdu()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH),
      m_confCloseFlag(0),
      m_reason(0) {}

CBrenSvrLeaveConfRqstPdu::CBrenSvrLeaveConfRqstPdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                                                   int aConfCloseFlag, int aReason)
    : CBrenSvrPduBase(PDU_TYPE, aSrc, aDst, DATA_FLAG_APPLICATION, DP_HIGH),
      m_confCloseFlag(aConfCloseFlag),
      m_reason(aReason) {}

int CBrenSvrLeaveConfRqstPdu::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_confCloseFlag << m_reason;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CBrenSvrLeaveConfRqstPdu::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    // The flag is read before the reason, as written. Both are 4 bytes, so a swap on one side
    // would pass the stream check with the values exchanged.
    stream >> m_confCloseFlag >> m_reason;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CBrenSvrLeaveConfRqstPdu::GetLength() const {
    return CBrenSvrPduBase::GetLength() + 8;
}
