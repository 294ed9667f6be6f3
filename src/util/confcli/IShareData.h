#ifndef I_SHARE_DATA_H
#define I_SHARE_DATA_H

#include "util/confcli/IShareDataSink.h"
#include "util/h/RtString.h"

// A component's access to the blocks of the conference's shared-data group. Only the
// sessions of the shared-data kinds implement it; the others answer 10004.
class IShareData {
public:
    // Callers pass other values too, handed on as priorities: the type holds any int.
    enum RetrivePriviledge : int { RETRIVE_PRIVILEDGE_NORMAL = 0, RETRIVE_PRIVILEDGE_HIGH = 1 };

    virtual int OpenWithShareSink(IShareDataSink* aSink) = 0;
    virtual int AllocFileHandle(unsigned int& aFileHandle, const CRtString& aFileName,
                                unsigned int aBegBlockId, unsigned int aBlockNum) = 0;
    virtual int SendShareData(unsigned int aFileHandle, unsigned int aBlockHandle,
                              unsigned int aLength, unsigned char* aData, int aForce2Server) = 0;
    virtual int ResendShareData(unsigned int aFileHandle, unsigned int aBlockHandle) = 0;
    virtual int SetFirstShareData(unsigned int aFileHandle, unsigned int aBlockHandle) = 0;
    virtual int CancelShareData(unsigned int aFileHandle, unsigned int aStartBlockHandle,
                                unsigned int aNumberBlock) = 0;
    virtual int CancelAllShareData(unsigned int aFileHandle) = 0;
    virtual int RetrieveShareData(unsigned int aFileHandle, unsigned int aStartBlockHandle,
                                  unsigned int aNumberBlock, RetrivePriviledge aPriviledge,
                                  int aLast) = 0;
    virtual int CancelRetriveData(unsigned int aFileHandle, unsigned int aStartBlockHandle,
                                  unsigned int aNumberBlock, int aRemoveCache) = 0;
    virtual int CancelAllRetriveData(unsigned int aFileHandle, int aRemoveCache) = 0;

    virtual ~IShareData() {}
};

#endif
