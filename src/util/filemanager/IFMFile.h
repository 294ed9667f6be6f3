#ifndef I_FM_FILE_H
#define I_FM_FILE_H

#include <vector>

#include "Common/sdcommon/ISDUser.h"
#include "Common/sdcommon/pdu/tagFileInfo.h"
#include "util/filemanager/IFMBlock.h"
#include "util/h/RtReferenceControl.h"

// A cached shared file as the shared-data groups see it: its description and its blocks by
// id. Every call is made on the cache's caller thread.
class IFMFile : public IRtReferenceControl {
public:
    ~IFMFile() override {}

    virtual int GetBlock(IFMBlock*& aBlock, unsigned int aBlockID, int aCreate) = 0;
    virtual int RemoveBlock(unsigned int aBlockID, IFMBlock*& aBlock) = 0;
    virtual const std::vector<IFMBlock*>& GetBlocks() = 0;
    virtual void CancelRetrieve(ISDUser* aUser, int aClearOwner) = 0;
    virtual const tagFileInfo& GetFileInfo() const = 0;
    virtual int UpdateFileInfo(const tagFileInfo& aFileInfo) = 0;
};

#endif
