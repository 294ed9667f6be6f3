#ifndef CTCSTEL_USER_LEAVE_NOTIFY_H
#define CTCSTEL_USER_LEAVE_NOTIFY_H

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"
#include "Common/BrenSessionCommon/CPhoneInfo.h"

// A telephone user's leaving; the factory does not know it and nothing builds one.
class CTCSTelUserLeaveNotify : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 516 };

    CTCSTelUserLeaveNotify();
    CTCSTelUserLeaveNotify(const CBrenSID& aSrc, const CBrenSID& aDst, const CPhoneInfo& aPhoneNo);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    const CPhoneInfo& GetPhoneNo() const { return m_phoneNo; }

private:
    CPhoneInfo m_phoneNo;
};

#endif
