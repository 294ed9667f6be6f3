/*
 * Writes and reads a recording request whose body is a conference id string, the requester's
 * identifier and a u32 record value. Encode and Decode put the base header first and then go
 * through the body in the same order.
 */
#include "Common/BrenSessionCommon/CBrenSvrPduUserBeginRecordRqst.h"

#include "util/h/RtByteStream.h"

CBrenSvrPduUserBeginRecordRqst::CBrenSvrPduUserBeginRecordRqst()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH),
      m_recordValue(0) {}

CBrenSvrPduUserBeginRecordRqst::CBrenSvrPduUserBeginRecordRqst(const CBrenSID& aSrc,
                                                               const CBrenSID& aDst,
                                                               const CRtString& aConfID,
                                                               const CBrenSID& aRequesterID,
                                                               unsigned int aRecordValue)
    : CBrenSvrPduBase(PDU_TYPE, aSrc, aDst, DATA_FLAG_APPLICATION, DP_HIGH),
      m_confID(aConfID),
      m_requesterID(aRequesterID),
      m_recordValue(aRecordValue) {}

int CBrenSvrPduUserBeginRecordRqst::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_confID;
    // The identifier goes to the block directly, between two writes of the stream to that same
    // block, so the order of these statements is the wire order.
    m_requesterID.Encode(aBlock);
    stream << m_recordValue;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CBrenSvrPduUserBeginRecordRqst::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream >> m_confID;
    m_requesterID.Decode(aBlock);
    stream >> m_recordValue;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CBrenSvrPduUserBeginRecordRqst::GetLength() const {
    // The 16 is 12 bytes of identifier plus 4 of record value; the string's wire length is added
    // apart because it varies with the text.
    return CBrenSvrPduBase::GetLength() + 16 + CRtByteStreamIntel::StringStreamLength(m_confID);
}
