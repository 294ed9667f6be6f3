/*
 * Declares the request whose option type CBrenConfOptRspn also carries in its answer.
 */
#ifndef CBREN_CONF_OPT_RQST_H
#define CBREN_CONF_OPT_RQST_H

#include "Common/apppdu/CBrenConfPduBase.h"

// Type 13: an option request.
class CBrenConfOptRqst : public CBrenConfPduBase {
public:
    CBrenConfOptRqst();
    CBrenConfOptRqst(unsigned char optType);

    int Encode(CRtMessageBlock& block) const;
    int Decode(CRtMessageBlock& block);
    // One PDU type byte and one option type byte.
    unsigned GetLength() const { return 2; }

    unsigned char GetOptType() const { return m_byOptType; }

private:
    unsigned char m_byOptType;
};

#endif
