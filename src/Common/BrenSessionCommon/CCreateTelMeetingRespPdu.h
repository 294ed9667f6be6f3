#ifndef CCREATE_TEL_MEETING_RESP_PDU_H
#define CCREATE_TEL_MEETING_RESP_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"

// The answer to a telephone meeting's creation; the wire order differs from the value
// constructor's.
class CCreateTelMeetingRespPdu : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 504 };

    CCreateTelMeetingRespPdu();
    CCreateTelMeetingRespPdu(int aResult, const CRtString& aConferenceID,
                             unsigned int aTelMeetingID, const CBrenSID& aCreatorID,
                             unsigned int aSiteID);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    unsigned int GetTelMeetingID() const { return m_telMeetingID; }
    unsigned int GetSiteID() const { return m_siteID; }
    const CBrenSID& GetCreatorID() const { return m_creatorID; }
    const CRtString& GetConferenceID() const { return m_conferenceID; }
    int GetResult() const { return m_result; }

private:
    unsigned int m_telMeetingID;
    unsigned int m_siteID;
    CBrenSID m_creatorID;
    CRtString m_conferenceID;
    int m_result;
};

#endif
