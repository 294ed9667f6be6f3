#ifndef CCLIENT_NET_SPEED_RECORD_TO_PING_SVR_H
#define CCLIENT_NET_SPEED_RECORD_TO_PING_SVR_H

#include "Common/PingSvrClientPdu/CPingSvrPduBase.h"
#include "util/h/RtString.h"

// A speed probe's report to the ping server it measured: one record text such as
// "IsFirst|203.0.113.7|42ms" (tag, public address, milliseconds).
class CClientNetSpeedRecordToPingSvr : public CPingSvrPduBase {
public:
    enum { PDU_TYPE = 10101 };

    CClientNetSpeedRecordToPingSvr();
    explicit CClientNetSpeedRecordToPingSvr(const CRtString& aRecord);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    const CRtString& GetRecord() const { return m_record; }

private:
    CRtString m_record;
};

#endif
