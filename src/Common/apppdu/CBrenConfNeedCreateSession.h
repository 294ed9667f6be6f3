#ifndef CBREN_CONF_NEED_CREATE_SESSION_H
#define CBREN_CONF_NEED_CREATE_SESSION_H

#include "Common/apppdu/CBrenConfPduBase.h"

// Type 17: a request to create the sessions; no fields.
class CBrenConfNeedCreateSession : public CBrenConfPduBase {
public:
    CBrenConfNeedCreateSession();

    int Encode(CRtMessageBlock& block) const;
    int Decode(CRtMessageBlock& block);
    unsigned GetLength() const { return 1; }
};

#endif
