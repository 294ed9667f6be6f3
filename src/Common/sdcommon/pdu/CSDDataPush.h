#ifndef CSD_DATA_PUSH_H
#define CSD_DATA_PUSH_H

#include "Common/sdcommon/pdu/CSDDataPullRspn.h"

// A piece of a block that this node pushes to the server (401): the body of a pull response.
class CSDDataPush : public CSDDataPullRspn {
public:
    CSDDataPush() : CSDDataPullRspn(TYPE_DATA_PUSH, CBrenSID(), CBrenSID(), 0, 0, 0, 0, nullptr) {}
    CSDDataPush(const CBrenSID& aSrc, const CBrenSID& aDst, unsigned int aFileHandle,
                unsigned int aBlockID, unsigned int aBlockLen, unsigned int aDataPos,
                CRtMessageBlock* aData)
        : CSDDataPullRspn(TYPE_DATA_PUSH, aSrc, aDst, aFileHandle, aBlockID, aBlockLen, aDataPos,
                          aData) {}
};

#endif
