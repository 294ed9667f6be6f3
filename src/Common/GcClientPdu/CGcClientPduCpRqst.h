#ifndef CGC_CLIENT_PDU_CP_RQST_H
#define CGC_CLIENT_PDU_CP_RQST_H

#include "Common/BrenSessionCommon/CCmUserID.h"
#include "Common/GcClientPdu/CGcPduBase.h"
#include "util/h/RtString.h"

// A controller request that this client never builds or reads; it is carried so that the
// decoder knows every type word. Its meaning belongs to the controller: the members keep the
// typed values in wire order and are named by their position.
class CGcClientPduCpRqst : public CGcPduBase {
public:
    enum { PDU_TYPE = 10101 };

    CGcClientPduCpRqst();
    CGcClientPduCpRqst(unsigned short aWord1, const CRtString& aText2, const CRtString& aText3,
                       const CRtString& aText4, const CRtString& aText5, const CCmUserID& aUser6,
                       const CRtString& aText7, int aValue8, unsigned short aWord9,
                       unsigned int aValue10, unsigned int aValue11, unsigned int aValue12,
                       const CRtString& aText13, const CRtString& aText14, unsigned int aValue15,
                       unsigned short aWord16, unsigned int aValue17);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    // The fields behind a type word the caller has already consumed; RT_OK or RT_ERROR_FAILURE like
    // Decode.
    int DecodeBody(CRtMessageBlock& aBlock);

protected:
    explicit CGcClientPduCpRqst(unsigned short aType);
    CGcClientPduCpRqst(unsigned short aType, unsigned short aWord1, const CRtString& aText2,
                       const CRtString& aText3, const CRtString& aText4, const CRtString& aText5,
                       const CCmUserID& aUser6, const CRtString& aText7, int aValue8,
                       unsigned short aWord9, unsigned int aValue10, unsigned int aValue11,
                       unsigned int aValue12, const CRtString& aText13, const CRtString& aText14,
                       unsigned int aValue15, unsigned short aWord16, unsigned int aValue17);

private:
    unsigned short m_word1;
    CRtString m_text2;
    CRtString m_text3;
    CRtString m_text4;
    CRtString m_text5;
    CCmUserID m_user6;
    CRtString m_text7;
    int m_value8;
    unsigned short m_word9;
    unsigned int m_value10;
    unsigned int m_value11;
    unsigned int m_value12;
    CRtString m_text13;
    CRtString m_text14;
    unsigned int m_value15;
    unsigned short m_word16;
    unsigned int m_value17;
};

#endif
