#ifndef CBREN_SVR_USER_BIND_DATA_CHANNEL_RQST_PDU_H
#define CBREN_SVR_USER_BIND_DATA_CHANNEL_RQST_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"

// The request that binds the data connection to the user: the conference id.
class CBrenSvrUserBindDataChannelRqstPdu : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 203 };

    CBrenSvrUserBindDataChannelRqstPdu();
    CBrenSvrUserBindDataChannelRqstPdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                                       const CRtString& aConfID);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    const CRtString& GetConfID() const { return m_confID; }

private:
    CRtString m_confID;
};

#endif
