#ifndef CBREN_SVR_USER_BIND_DATA_CHANNEL_RSPN_PDU_H
#define CBREN_SVR_USER_BIND_DATA_CHANNEL_RSPN_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"

// The answer to the data-connection binding.
class CBrenSvrUserBindDataChannelRspnPdu : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 204 };

    CBrenSvrUserBindDataChannelRspnPdu();
    CBrenSvrUserBindDataChannelRspnPdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                                       const CRtString& aText, int aResult);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    const CRtString& GetText() const { return m_text; }
    int GetResult() const { return m_result; }

private:
    CRtString m_text;
    int m_result;
};

#endif
