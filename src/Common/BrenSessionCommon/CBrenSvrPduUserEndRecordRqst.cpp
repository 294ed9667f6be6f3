/*
 * Writes and reads a recording request whose body is a conference id string and a u32 record
 * value. With no identifier between them, both fields pass through one stream, so a failure on
 * either shows in the returned result.
 */
#include "Common/BrenSessionCommon/CBrenSvrPduUserEndRecordRqst.h"

#include "util/h/RtByteStream.h"

CBrenSvrPduUserEndRecordRqst::CBrenSvrPduUserEndRecordRqst()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH),
      m_recordValue(0) {}

CBrenSvrPduUserEndRecordRqst::CBrenSvrPduUserEndRecordRqst(const CBrenSID& aSrc,
                                                           const CBrenSID& aDst,
                                                           const CRtString& aConfID,
                                                           unsigned int aRecordValue)
    : CBrenSvrPduBase(PDU_TYPE, aSrc, aDst, DATA_FLAG_APPLICATION, DP_HIGH),
      m_confID(aConfID),
      m_recordValue(aRecordValue) {}

int CBrenSvrPduUserEndRecordRqst::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_confID << m_recordValue;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CBrenSvrPduUserEndRecordRqst::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream >> m_confID >> m_recordValue;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CBrenSvrPduUserEndRecordRqst::GetLength() const {
    // The 4 is the record value. The string is measured by the stream class, which also writes it,
    // so the length follows the stream's string format.
    return CBrenSvrPduBase::GetLength() + 4 + CRtByteStreamIntel::StringStreamLength(m_confID);
}
