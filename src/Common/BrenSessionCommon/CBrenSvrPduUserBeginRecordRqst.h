/*
 * Declares the type 215 PDU, which names a conference, the node that asks and a record value.
 * Decode is implemented although the factory makes no object of this type, so reading one needs an
 * object built directly.
 */
#ifndef CBREN_SVR_PDU_USER_BEGIN_RECORD_RQST_H
#define CBREN_SVR_PDU_USER_BEGIN_RECORD_RQST_H

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"

// The request to start recording; only sent, so the factory does not know it.
class CBrenSvrPduUserBeginRecordRqst : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 215 };

    CBrenSvrPduUserBeginRecordRqst();
    CBrenSvrPduUserBeginRecordRqst(const CBrenSID& aSrc, const CBrenSID& aDst,
                                   const CRtString& aConfID, const CBrenSID& aRequesterID,
                                   unsigned int aRecordValue);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    // The reference points into the PDU, so it must not outlive it, and a later Decode changes
    // what it shows.
    const CRtString& GetConfID() const { return m_confID; }
    const CBrenSID& GetRequesterID() const { return m_requesterID; }
    unsigned int GetRecordValue() const { return m_recordValue; }

private:
    CRtString m_confID;
    CBrenSID m_requesterID;
    unsigned int m_recordValue;
};

#endif
