#ifndef CBREN_SVR_PDU_USER_BEGIN_RECORD_RSPN_H
#define CBREN_SVR_PDU_USER_BEGIN_RECORD_RSPN_H

#include "CBrenSvrPduBase.h"

// The answer to the recording start, without identifiers.
class CBrenSvrPduUserBeginRecordRspn : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 216 };

    CBrenSvrPduUserBeginRecordRspn();
    CBrenSvrPduUserBeginRecordRspn(int aResult);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    int GetResult() const { return m_result; }

private:
    int m_result;
};

#endif
