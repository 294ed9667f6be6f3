#include "Common/BrenSessionCommon/CCreateTelMeetingRespPdu.h"

#include "util/h/RtByteStream.h"

CCreateTelMeetingRespPdu::CCreateTelMeetingRespPdu()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH),
      m_telMeetingID(0),
      m_siteID(0),
      m_result(0) {}

CCreateTelMeetingRespPdu::CCreateTelMeetingRespPdu(int aResult, const CRtString& aConferenceID,
                                                   unsigned int aTelMeetingID,
                                                   const CBrenSID& aCreatorID, unsigned int aSiteID)
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH),
      m_telMeetingID(aTelMeetingID),
      m_siteID(aSiteID),
      m_creatorID(aCreatorID),
      m_conferenceID(aConferenceID),
      m_result(aResult) {}

int CCreateTelMeetingRespPdu::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_telMeetingID << m_siteID << m_creatorID << m_conferenceID << m_result;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CCreateTelMeetingRespPdu::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream >> m_telMeetingID >> m_siteID;
    m_creatorID.Decode(aBlock);
    stream >> m_conferenceID >> m_result;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CCreateTelMeetingRespPdu::GetLength() const {
    return CBrenSvrPduBase::GetLength() + 28 +
           CRtByteStreamIntel::StringStreamLength(m_conferenceID);
}
