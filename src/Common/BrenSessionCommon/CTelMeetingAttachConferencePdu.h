#ifndef CTEL_MEETING_ATTACH_CONFERENCE_PDU_H
#define CTEL_MEETING_ATTACH_CONFERENCE_PDU_H

#include <list>

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"
#include "Common/BrenSessionCommon/CBrenSvrPduList.h"

// The attachment of a telephone meeting to the conference.
class CTelMeetingAttachConferencePdu : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 505 };

    CTelMeetingAttachConferencePdu();
    CTelMeetingAttachConferencePdu(unsigned int aValue1, const CRtString& aText,
                                   unsigned int aValue2, unsigned int aValue3,
                                   const std::list<CPhoneInfo>& aPhoneNos);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    unsigned int GetValue1() const { return m_value1; }
    const CRtString& GetText() const { return m_text; }
    unsigned int GetValue2() const { return m_value2; }
    unsigned int GetValue3() const { return m_value3; }
    const std::list<CPhoneInfo>& GetPhoneNos() const { return m_phoneNos; }

private:
    unsigned int m_value1;
    CRtString m_text;
    unsigned int m_value2;
    unsigned int m_value3;
    std::list<CPhoneInfo> m_phoneNos;
};

#endif
