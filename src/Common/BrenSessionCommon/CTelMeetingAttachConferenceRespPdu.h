#ifndef CTEL_MEETING_ATTACH_CONFERENCE_RESP_PDU_H
#define CTEL_MEETING_ATTACH_CONFERENCE_RESP_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"

// The answer to a telephone meeting's attachment.
class CTelMeetingAttachConferenceRespPdu : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 506 };

    CTelMeetingAttachConferenceRespPdu();
    CTelMeetingAttachConferenceRespPdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                                       const CBrenSID& aFirstID, const CBrenSID& aSecondID,
                                       int aResult);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    const CBrenSID& GetFirstID() const { return m_firstID; }
    const CBrenSID& GetSecondID() const { return m_secondID; }
    int GetResult() const { return m_result; }

private:
    CBrenSID m_firstID;   // unvalidated on the wire
    CBrenSID m_secondID;  // unvalidated on the wire
    int m_result;
};

#endif
