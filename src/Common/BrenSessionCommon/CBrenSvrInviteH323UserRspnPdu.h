/*
 * Declares a PDU that returns the three strings of the invitation together with a code, so that a
 * receiver can tell which invitation is answered.
 */
#ifndef CBREN_SVR_INVITE_H323_USER_RSPN_PDU_H
#define CBREN_SVR_INVITE_H323_USER_RSPN_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"

// The answer to an H.323 invitation.
class CBrenSvrInviteH323UserRspnPdu : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 119 };

    CBrenSvrInviteH323UserRspnPdu();
    CBrenSvrInviteH323UserRspnPdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                                  const CRtString& aH323GatewayIP, const CRtString& aH323MCUIP,
                                  const CRtString& aH323UserName, int aRetCode);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    // The string getters return references to members, valid while the PDU lives and overwritten
    // by a further Decode.
    const CRtString& GetH323GatewayIP() const { return m_h323GatewayIP; }
    const CRtString& GetH323MCUIP() const { return m_h323MCUIP; }
    const CRtString& GetH323UserName() const { return m_h323UserName; }
    // Is 0 after default construction, so it counts only once Decode has succeeded.
    int GetRetCode() const { return m_retCode; }

private:
    CRtString m_h323GatewayIP;
    CRtString m_h323MCUIP;
    CRtString m_h323UserName;
    int m_retCode;
};

#endif
