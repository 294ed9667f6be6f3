#ifndef I_FM_BLOCK_H
#define I_FM_BLOCK_H

#include <list>

#include "Common/sdcommon/ISDUser.h"
#include "Common/sdcommon/pdu/SDDataAddressItem.h"
#include "h/sharedata/SDTypes.h"
#include "util/filemanager/IFMBlockSink.h"
#include "util/filemanager/tagFMRetrieve.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtReferenceControl.h"

class IFMFile;

// What a block of a file tells a node that pulls it: wait, send the data, name other holders,
// or refuse.
enum FMRetrieveType {
    FM_RETRIEVE_WAIT = 0,
    FM_RETRIEVE_SEND = 1,
    FM_RETRIEVE_REDIRECT = 2,
    FM_RETRIEVE_FAIL = 3,
};

// One block of a cached file: its bytes, filled in order and kept in memory and in the data
// file, the nodes that asked for it and the nodes that hold it. Every call is made on the
// cache's caller thread.
class IFMBlock : public IRtReferenceControl {
public:
    ~IFMBlock() override {}

    virtual int WriteData(unsigned int aBlockLen, unsigned int aDataPos,
                          CRtMessageBlock& aData) = 0;
    // A chain showing the bytes asked for, owned by the caller; waits for the disk when the
    // bytes are not in memory.
    virtual int ReadData(unsigned int aReadPos, unsigned int aReadLen, CRtMessageBlock*& aData) = 0;
    virtual int ReadData(IFMBlockSink* aSink) = 0;
    virtual int CancelReadData(IFMBlockSink* aSink) = 0;
    virtual IFMFile* GetIFMFile() const = 0;
    virtual const _GUID& GetFileHandle() const = 0;
    virtual unsigned int GetBlockID() const = 0;
    virtual unsigned int GetBlockLen() const = 0;
    virtual unsigned int GetBlockPos() const = 0;
    virtual CRtMessageBlock* GetWholeData() = 0;
    virtual int IsComplete() const = 0;
    virtual int IsInMemory() const = 0;
    virtual int IsVaild() const = 0;
    virtual void SetOwner(ISDUser* aNode, int aOwn) = 0;
    virtual int HasOwner() const = 0;
    virtual ISDUser* GetOwner() const = 0;
    virtual int GetRedirectAddrs(const tagFMRetrieve& aRetrieve, unsigned short& aCount,
                                 SDDataAddressItem* aItems) = 0;
    virtual void AddRetrieve(ISDUser* aNode, SDDataPriority aPriority) = 0;
    virtual int CancelRetrieve(ISDUser* aNode) = 0;
    virtual std::list<tagFMRetrieve>& GetRetrieves() = 0;
    virtual int GetRetrieveType(const tagFMRetrieve& aRetrieve) = 0;
    virtual int FreeMemory() = 0;
};

#endif
