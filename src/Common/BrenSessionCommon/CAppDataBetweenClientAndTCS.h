#ifndef CAPP_DATA_BETWEEN_CLIENT_AND_TCS_H
#define CAPP_DATA_BETWEEN_CLIENT_AND_TCS_H

#include "Common/BrenSessionCommon/CBrenSvrPayload.h"
#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"

// Opaque data between the client and the telephone server, to the end of the PDU and chained
// behind the header. Unlike the other payload PDUs, its GetLength counts the payload.
class CAppDataBetweenClientAndTCS : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 514 };

    CAppDataBetweenClientAndTCS();
    // Keeps a duplicate of the caller's chain.
    CAppDataBetweenClientAndTCS(const CBrenSID& aSrc, const CBrenSID& aDst, CRtMessageBlock* aData);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    CRtMessageBlock* GetData() const { return m_data.Get(); }

private:
    CBrenSvrPayload m_data;
};

#endif
