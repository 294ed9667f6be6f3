/*
 * Declares a PDU that names the user concerned separately from its source and destination.
 */
#ifndef CBREN_SVR_KICK_USER_OUT_RQST_PDU_H
#define CBREN_SVR_KICK_USER_OUT_RQST_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"

// The request to eject a user; its result is the identifier's.
class CBrenSvrKickUserOutRqstPdu : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 114 };

    CBrenSvrKickUserOutRqstPdu();
    CBrenSvrKickUserOutRqstPdu(const CBrenSID& aSrc, const CBrenSID& aDst, const CBrenSID& aUserID);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    // Refers to the member, so copy it if it is needed after the PDU is gone.
    const CBrenSID& GetUserID() const { return m_userID; }

private:
    CBrenSID m_userID;
};

#endif
