#ifndef CSDDATA_P2P_CONFIRM_H
#define CSDDATA_P2P_CONFIRM_H

#include "Common/sdcommon/pdu/CSDDataPullRspnFail.h"

// A peer transfer's result for the server (412); the client neither builds nor handles it: the body
// of a pull failure.
class CSDDataP2pConfirm : public CSDDataPullRspnFail {
public:
    CSDDataP2pConfirm()
        : CSDDataPullRspnFail(TYPE_DATA_P2P_CONFIRM, CBrenSID(), CBrenSID(), 0, 0, 0) {}
    CSDDataP2pConfirm(const CBrenSID& aSrc, const CBrenSID& aDst, unsigned int aFileHandle,
                      unsigned int aBlockID, int aResult)
        : CSDDataPullRspnFail(TYPE_DATA_P2P_CONFIRM, aSrc, aDst, aFileHandle, aBlockID, aResult) {}
};

#endif
