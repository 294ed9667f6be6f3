/*
 * Declares a PDU whose two values are set by the constructor or by Decode and are read-only to
 * callers after that. A receiver default-constructs it, calls Decode and relies on the getters
 * only after RT_OK.
 */
#ifndef CBREN_SVR_DELAY_TIME_INDICATION_PDU_H
#define CBREN_SVR_DELAY_TIME_INDICATION_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"

// The server's delay-time notice.
class CBrenSvrDelayTimeIndicationPdu : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 116 };

    CBrenSvrDelayTimeIndicationPdu();
    CBrenSvrDelayTimeIndicationPdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                                   unsigned int aDelayCount, unsigned int aDelaySecond);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    unsigned int GetDelayCount() const { return m_delayCount; }
    unsigned int GetDelaySecond() const { return m_delaySecond; }

private:
    unsigned int m_delayCount;
    unsigned int m_delaySecond;
};

#endif
