#ifndef CBREN_SVR_INVITE_H323_USER_RQST_PDU_H
#define CBREN_SVR_INVITE_H323_USER_RQST_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrPayload.h"
#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"

// The invitation of an H.323 user: the gateway and MCU addresses and the user name, then a
// payload (an encoded conference description) to the end of the PDU, chained behind the
// encoded fields and not counted in GetLength.
class CBrenSvrInviteH323UserRqstPdu : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 118 };

    CBrenSvrInviteH323UserRqstPdu();
    // Keeps a duplicate of the payload chain.
    CBrenSvrInviteH323UserRqstPdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                                  const CRtString& aH323GatewayIP, const CRtString& aH323MCUIP,
                                  const CRtString& aH323UserName, CRtMessageBlock& aData);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    const CRtString& GetH323GatewayIP() const { return m_h323GatewayIP; }
    const CRtString& GetH323MCUIP() const { return m_h323MCUIP; }
    const CRtString& GetH323UserName() const { return m_h323UserName; }
    CRtMessageBlock* GetData() const { return m_data.Get(); }

private:
    CRtString m_h323GatewayIP;
    CRtString m_h323MCUIP;
    CRtString m_h323UserName;
    CBrenSvrPayload m_data;
};

#endif
