#ifndef CBREN_UPDATE_ACTION_H
#define CBREN_UPDATE_ACTION_H

#include "Common/BrenSessionCommon/BrenSessionTypes.h"
#include "util/h/RtMessageBlock.h"

// The action byte that closes every update record: the low 8 bits of the action, read back
// widened. Each call uses a stream of its own, so its result is the record's own.
class CBrenUpdateAction {
public:
    static int Write(CRtMessageBlock& aBlock, CUpdateType aAction);
    static int Read(CRtMessageBlock& aBlock, CUpdateType& aAction);
};

#endif
