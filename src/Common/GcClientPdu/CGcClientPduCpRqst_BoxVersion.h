#ifndef CGC_CLIENT_PDU_CP_RQST_BOX_VERSION_H
#define CGC_CLIENT_PDU_CP_RQST_BOX_VERSION_H

#include "Common/BrenSessionCommon/CBrenSvrPayload.h"
#include "Common/GcClientPdu/CGcClientPduCpRqst.h"

// The request of 10101 with four more typed values and a data block that runs to the end of
// the message; never built or read by this client. On the wire the four values follow in the
// order 20, 21, 18, 19 of the constructor's arguments.
class CGcClientPduCpRqst_BoxVersion : public CGcClientPduCpRqst {
public:
    enum { PDU_TYPE = 10109 };

    CGcClientPduCpRqst_BoxVersion();
    // Keeps a duplicate of `aData`; the caller's chain stays the caller's.
    CGcClientPduCpRqst_BoxVersion(
        unsigned short aWord1, const CRtString& aText2, const CRtString& aText3,
        const CRtString& aText4, const CRtString& aText5, const CCmUserID& aUser6,
        const CRtString& aText7, int aValue8, unsigned short aWord9, unsigned int aValue10,
        unsigned int aValue11, unsigned int aValue12, const CRtString& aText13,
        const CRtString& aText14, unsigned int aValue15, unsigned short aWord16,
        unsigned int aValue17, const CRtString& aText18, unsigned int aValue19,
        const CRtString& aText20, const CRtString& aText21, CRtMessageBlock& aData);

    // Links the PDU's own data block behind `aBlock`: send before the PDU goes, encode once.
    int Encode(CRtMessageBlock& aBlock) const override;
    // Whatever is unread behind the fields becomes the data block.
    int Decode(CRtMessageBlock& aBlock) override;
    // The data block is not counted.
    unsigned int GetLength() const override;

private:
    CRtString m_text18;
    unsigned int m_value19;
    CRtString m_text20;
    CRtString m_text21;
    CBrenSvrPayload m_data;
};

#endif
