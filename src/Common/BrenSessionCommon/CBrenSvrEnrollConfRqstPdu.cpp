/*
 * Carries a roster entry and a join flag behind the fields of the base class. The entry encodes
 * and decodes itself on the same block that the stream uses, so the order of the calls is the
 * order of the bytes.
 */
#include "Common/BrenSessionCommon/CBrenSvrEnrollConfRqstPdu.h"

#include "util/h/RtByteStream.h"

CBrenSvrEnrollConfRqstPdu::CBrenSvrEnrollConfRqstPdu()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH),
      m_joinFlag(0) {}

CBrenSvrEnrollConfRqstPdu::CBrenSvrEnrollConfRqstPdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                                                     unsigned int aJoinFlag,
                                                     const CBrenRosterInfo& aRosterInfo)
    : CBrenSvrPduBase(PDU_TYPE, aSrc, aDst, DATA_FLAG_APPLICATION, DP_HIGH),
      m_rosterInfo(aRosterInfo),
      m_joinFlag(aJoinFlag) {}

int CBrenSvrEnrollConfRqstPdu::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    // The stream is already open, but it writes nothing until the entry is in the block; moving
    // the flag ahead of this call would change the layout that Decode expects.
    m_rosterInfo.Encode(aBlock);
    stream << m_joinFlag;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CBrenSvrEnrollConfRqstPdu::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    m_rosterInfo.Decode(aBlock);
    stream >> m_joinFlag;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CBrenSvrEnrollConfRqstPdu::GetLength() const {
    // 4 bytes for the flag, plus the entry's own length.
    return CBrenSvrPduBase::GetLength() + 4 + m_rosterInfo.GetLength();
}
