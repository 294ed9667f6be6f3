/*
 * Sends a PDU that consists of its type byte alone, so Encode only passes on the base's result.
 */
#include "Common/apppdu/CBrenConfNeedCreateSession.h"

#include "util/h/RtDefines.h"

namespace {
const unsigned char kType = 17;
}

CBrenConfNeedCreateSession::CBrenConfNeedCreateSession() : CBrenConfPduBase(kType) {}

int CBrenConfNeedCreateSession::Encode(CRtMessageBlock& block) const {
    bool written = CBrenConfPduBase::Encode(block) == RT_OK;
    return written ? RT_OK : RT_ERROR_FAILURE;
}

// The factory has already read the type byte, and any bytes behind it stay unread.
int CBrenConfNeedCreateSession::Decode(CRtMessageBlock&) { return RT_OK; }
