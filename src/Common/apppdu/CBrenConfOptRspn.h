/*
 * Declares the answer that pairs an option type with an int result, both read-only after
 * construction or decoding.
 */
#ifndef CBREN_CONF_OPT_RSPN_H
#define CBREN_CONF_OPT_RSPN_H

#include "Common/apppdu/CBrenConfPduBase.h"

// Type 14: the answer to an option request.
class CBrenConfOptRspn : public CBrenConfPduBase {
public:
    CBrenConfOptRspn();
    CBrenConfOptRspn(unsigned char optType, int optResult);

    int Encode(CRtMessageBlock& block) const;
    int Decode(CRtMessageBlock& block);
    // The PDU type byte, the option type byte and a 4-byte result: 1 + 1 + 4 = 6.
    unsigned GetLength() const { return 6; }

    unsigned char GetOptType() const { return m_byOptType; }
    int GetOptResult() const { return m_nOptResult; }

private:
    unsigned char m_byOptType;
    int m_nOptResult;
};

#endif
