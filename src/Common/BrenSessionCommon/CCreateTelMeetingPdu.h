#ifndef CCREATE_TEL_MEETING_PDU_H
#define CCREATE_TEL_MEETING_PDU_H

#include <list>

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"

// The creation of a telephone meeting for the conference; the value constructors set the
// meeting type 1. The wire order differs from the value constructor's. The phone-number list
// is not carried.
class CCreateTelMeetingPdu : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 503 };

    CCreateTelMeetingPdu();
    CCreateTelMeetingPdu(unsigned int aSiteID, const CRtString& aConferenceID,
                         const CRtString& aDisplayPhoneNo, unsigned int aTelMeetingID,
                         const CRtString& aTopBrenServerIP, unsigned short aTopBrenServerPort,
                         unsigned int aPassword, const CBrenSID& aCreatorID);
    // Empty texts, port 0 and an all-zero creator.
    CCreateTelMeetingPdu(unsigned int aSiteID, unsigned int aTelMeetingID, unsigned int aPassword);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    unsigned int GetTelMeetingID() const { return m_telMeetingID; }
    unsigned char GetMeetingType() const { return m_meetingType; }
    const CRtString& GetTopBrenServerIP() const { return m_topBrenServerIP; }
    unsigned short GetTopBrenServerPort() const { return m_topBrenServerPort; }
    unsigned int GetSiteID() const { return m_siteID; }
    const CRtString& GetConferenceID() const { return m_conferenceID; }
    const CRtString& GetDisplayPhoneNo() const { return m_displayPhoneNo; }
    unsigned int GetPassword() const { return m_password; }
    const CBrenSID& GetCreatorID() const { return m_creatorID; }
    const std::list<CRtString>& GetPhoneNos() const { return m_phoneNos; }

private:
    unsigned int m_telMeetingID;
    unsigned char m_meetingType;
    CRtString m_topBrenServerIP;
    unsigned short m_topBrenServerPort;
    unsigned int m_siteID;
    CRtString m_conferenceID;
    CRtString m_displayPhoneNo;
    unsigned int m_password;
    CBrenSID m_creatorID;
    std::list<CRtString> m_phoneNos;
};

#endif
