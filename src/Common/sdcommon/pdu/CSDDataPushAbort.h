#ifndef CSD_DATA_PUSH_ABORT_H
#define CSD_DATA_PUSH_ABORT_H

#include "Common/sdcommon/pdu/CSDDataPullAbort.h"

// Withdraws a share from the server (403): block id and file abort 0 for one block, block
// id 0 and file abort 1 for a whole file.
class CSDDataPushAbort : public CSDDataPullAbort {
public:
    CSDDataPushAbort() : CSDDataPullAbort(TYPE_DATA_PUSH_ABORT, CBrenSID(), CBrenSID(), 0, 0, 0) {}
    CSDDataPushAbort(const CBrenSID& aSrc, const CBrenSID& aDst, unsigned int aFileHandle,
                     unsigned int aBlockID, int aFileAbort)
        : CSDDataPullAbort(TYPE_DATA_PUSH_ABORT, aSrc, aDst, aFileHandle, aBlockID, aFileAbort) {}
};

#endif
