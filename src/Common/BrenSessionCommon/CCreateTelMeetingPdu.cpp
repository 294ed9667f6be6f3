#include "Common/BrenSessionCommon/CCreateTelMeetingPdu.h"

#include "util/h/RtByteStream.h"

CCreateTelMeetingPdu::CCreateTelMeetingPdu()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH),
      m_telMeetingID(0),
      m_meetingType(0),
      m_topBrenServerPort(0),
      m_siteID(0),
      m_password(0) {}

CCreateTelMeetingPdu::CCreateTelMeetingPdu(unsigned int aSiteID, const CRtString& aConferenceID,
                                           const CRtString& aDisplayPhoneNo,
                                           unsigned int aTelMeetingID,
                                           const CRtString& aTopBrenServerIP,
                                           unsigned short aTopBrenServerPort,
                                           unsigned int aPassword, const CBrenSID& aCreatorID)
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH),
      m_telMeetingID(aTelMeetingID),
      m_meetingType(1),
      m_topBrenServerIP(aTopBrenServerIP),
      m_topBrenServerPort(aTopBrenServerPort),
      m_siteID(aSiteID),
      m_conferenceID(aConferenceID),
      m_displayPhoneNo(aDisplayPhoneNo),
      m_password(aPassword),
      m_creatorID(aCreatorID) {}

CCreateTelMeetingPdu::CCreateTelMeetingPdu(unsigned int aSiteID, unsigned int aTelMeetingID,
                                           unsigned int aPassword)
    : CCreateTelMeetingPdu(aSiteID, CRtString(), CRtString(), aTelMeetingID, CRtString(), 0,
                           aPassword, CBrenSID()) {}

int CCreateTelMeetingPdu::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_telMeetingID << m_meetingType << m_topBrenServerIP << m_topBrenServerPort
           << m_siteID << m_conferenceID << m_displayPhoneNo << m_password << m_creatorID;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CCreateTelMeetingPdu::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream >> m_telMeetingID >> m_meetingType >> m_topBrenServerIP >> m_topBrenServerPort >>
        m_siteID >> m_conferenceID >> m_displayPhoneNo >> m_password;
    m_creatorID.Decode(aBlock);
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CCreateTelMeetingPdu::GetLength() const {
    return CBrenSvrPduBase::GetLength() + 4 + 1 + 2 + 4 + 4 + 16 +
           CRtByteStreamIntel::StringStreamLength(m_topBrenServerIP) +
           CRtByteStreamIntel::StringStreamLength(m_conferenceID) +
           CRtByteStreamIntel::StringStreamLength(m_displayPhoneNo);
}
