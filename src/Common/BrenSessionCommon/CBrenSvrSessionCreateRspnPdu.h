#ifndef CBREN_SVR_SESSION_CREATE_RSPN_PDU_H
#define CBREN_SVR_SESSION_CREATE_RSPN_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"
#include "Common/BrenSessionCommon/CSessionKey.h"

// The answer to a session creation: the session key (id first) and the result.
class CBrenSvrSessionCreateRspnPdu : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 121 };

    CBrenSvrSessionCreateRspnPdu();
    CBrenSvrSessionCreateRspnPdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                                 const CSessionKey& aSessionKey, int aResult);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    const CSessionKey& GetSessionKey() const { return m_sessionKey; }
    int GetResult() const { return m_result; }

protected:
    // For the classes that reuse this body under their own type word.
    explicit CBrenSvrSessionCreateRspnPdu(unsigned short aType);
    CBrenSvrSessionCreateRspnPdu(unsigned short aType, const CBrenSID& aSrc, const CBrenSID& aDst,
                                 const CSessionKey& aSessionKey, int aResult);

private:
    CSessionKey m_sessionKey;
    int m_result;
};

#endif
