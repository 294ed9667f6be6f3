/*
 * Declares a PDU with a single unsigned value, 0 after default construction and replaced by
 * Decode. There is no setter, so a sender must supply the value through the constructor.
 */
#ifndef CBREN_SVR_DELAY_TIME_UPDATE_PDU_H
#define CBREN_SVR_DELAY_TIME_UPDATE_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"

// A delay-time update; the client neither builds nor reads it.
class CBrenSvrDelayTimeUpdatePdu : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 117 };

    CBrenSvrDelayTimeUpdatePdu();
    CBrenSvrDelayTimeUpdatePdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                               unsigned int aDelayValue);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    unsigned int GetDelayValue() const { return m_delayValue; }

private:
    unsigned int m_delayValue;
};

#endif
