#ifndef CSDDATA_PUSH_CONFIRM_H
#define CSDDATA_PUSH_CONFIRM_H

#include "Common/sdcommon/pdu/CSDDataPullRspnFail.h"

// The server's answer to a pushed block (402): the body of a pull failure.
class CSDDataPushConfirm : public CSDDataPullRspnFail {
public:
    CSDDataPushConfirm()
        : CSDDataPullRspnFail(TYPE_DATA_PUSH_CONFIRM, CBrenSID(), CBrenSID(), 0, 0, 0) {}
    CSDDataPushConfirm(const CBrenSID& aSrc, const CBrenSID& aDst, unsigned int aFileHandle,
                       unsigned int aBlockID, int aResult)
        : CSDDataPullRspnFail(TYPE_DATA_PUSH_CONFIRM, aSrc, aDst, aFileHandle, aBlockID, aResult) {}
};

#endif
