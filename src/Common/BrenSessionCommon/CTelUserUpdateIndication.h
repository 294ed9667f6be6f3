#ifndef CTEL_USER_UPDATE_INDICATION_H
#define CTEL_USER_UPDATE_INDICATION_H

#include <list>

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"
#include "Common/BrenSessionCommon/CBrenSvrPduList.h"

// Telephone users added (type 1) or removed (any other type).
class CTelUserUpdateIndication : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 512 };

    CTelUserUpdateIndication();
    CTelUserUpdateIndication(const CBrenSID& aSrc, const CBrenSID& aDst, OpType aUpdateType,
                             const std::list<CPhoneInfo>& aPhoneNos);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    OpType GetUpdateType() const { return m_updateType; }
    const std::list<CPhoneInfo>& GetPhoneNos() const { return m_phoneNos; }

private:
    OpType m_updateType;
    std::list<CPhoneInfo> m_phoneNos;
};

#endif
