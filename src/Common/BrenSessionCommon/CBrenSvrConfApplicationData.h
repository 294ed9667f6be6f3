#ifndef CBREN_SVR_CONF_APPLICATION_DATA_H
#define CBREN_SVR_CONF_APPLICATION_DATA_H

#include "Common/BrenSessionCommon/CBrenSvrPayload.h"
#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"

// Application data addressed through the conference: the header with the sender's data flag
// and priority, then the payload to the end of the PDU. The payload is chained behind the
// encoded header, not copied, and not counted in GetLength. Neither direction reads or writes
// a field of its own, so both always report success.
class CBrenSvrConfApplicationData : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 115 };

    CBrenSvrConfApplicationData();
    // Keeps a duplicate of the payload chain; the caller's block stays the caller's.
    CBrenSvrConfApplicationData(const CBrenSID& aSrc, const CBrenSID& aDst, DATA_Priority aPriority,
                                unsigned int aDataFlag, CRtMessageBlock& aData);

    // RT_ERROR_OUT_OF_MEMORY only when the payload given to the constructor could not be
    // duplicated.
    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;

    // Null when the PDU carries no payload bytes.
    CRtMessageBlock* GetData() const { return m_data.Get(); }

protected:
    // For the session's application data, which reuses this body under its own type word.
    explicit CBrenSvrConfApplicationData(unsigned short aType);
    CBrenSvrConfApplicationData(unsigned short aType, const CBrenSID& aSrc, const CBrenSID& aDst,
                                DATA_Priority aPriority, unsigned int aDataFlag,
                                CRtMessageBlock& aData);

private:
    CBrenSvrPayload m_data;
};

#endif
