#ifndef CCLOSE_TEL_MEETING_PDU_H
#define CCLOSE_TEL_MEETING_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"

// The closing of a telephone meeting.
class CCloseTelMeetingPdu : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 507 };

    CCloseTelMeetingPdu();
    CCloseTelMeetingPdu(const CBrenSID& aSrc, const CBrenSID& aDst, unsigned int aValue1,
                        int aValue2);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    unsigned int GetValue1() const { return m_value1; }
    int GetValue2() const { return m_value2; }

private:
    unsigned int m_value1;
    int m_value2;
};

#endif
