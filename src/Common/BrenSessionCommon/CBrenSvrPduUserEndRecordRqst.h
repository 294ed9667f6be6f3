/*
 * Declares the type 217 PDU. Its body is that of the begin request without the requester's
 * identifier, so the two cannot be decoded by each other's class.
 */
#ifndef CBREN_SVR_PDU_USER_END_RECORD_RQST_H
#define CBREN_SVR_PDU_USER_END_RECORD_RQST_H

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"

// The request to stop recording; only sent, so the factory does not know it.
class CBrenSvrPduUserEndRecordRqst : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 217 };

    CBrenSvrPduUserEndRecordRqst();
    CBrenSvrPduUserEndRecordRqst(const CBrenSID& aSrc, const CBrenSID& aDst,
                                 const CRtString& aConfID, unsigned int aRecordValue);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    const CRtString& GetConfID() const { return m_confID; }
    unsigned int GetRecordValue() const { return m_recordValue; }

private:
    CRtString m_confID;
    // Zero in a default object; otherwise it comes from the constructor or from Decode.
    unsigned int m_recordValue;
};

#endif
