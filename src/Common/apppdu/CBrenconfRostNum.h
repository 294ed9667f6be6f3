/*
 * Declares a PDU whose only field of its own is a u16 count.
 */
#ifndef CBRENCONF_ROST_NUM_H
#define CBRENCONF_ROST_NUM_H

#include "Common/apppdu/CBrenConfPduBase.h"

// Type 15: the number of participants.
class CBrenconfRostNum : public CBrenConfPduBase {
public:
    CBrenconfRostNum();
    CBrenconfRostNum(unsigned short totalNum);

    int Encode(CRtMessageBlock& block) const;
    int Decode(CRtMessageBlock& block);
    // Two of the three bytes are the count, so this must change with Encode.
    unsigned GetLength() const { return 3; }

    unsigned short GeTtotalNum() const { return m_wTotalNum; }

private:
    unsigned short m_wTotalNum;
};

#endif
