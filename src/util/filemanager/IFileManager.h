#ifndef I_FILE_MANAGER_H
#define I_FILE_MANAGER_H

#include "Common/sdcommon/pdu/tagFileInfo.h"
#include "util/filemanager/FMFileID.h"
#include "util/filemanager/IFMBlock.h"
#include "util/filemanager/IFMFile.h"
#include "util/h/RtString.h"

// The process's cache of shared-data files and their blocks. Initialise it once on the thread
// that will make every later call (the caller thread); disk work runs on a thread of its own.
class IFileManager {
public:
    static IFileManager* Instance();

    // An empty data directory means the per-user default; clear-days 0 wipes this process's
    // cache at start and stop. Always 0.
    virtual int Initialize(const CRtString& aDataDir, unsigned short aClearDays, int aIsServer) = 0;
    virtual void UnInitialize() = 0;
    virtual int CreateFile(IFMFile*& aFile, const tagFileInfo& aFileInfo) = 0;
    virtual int GetFile(IFMFile*& aFile, const _GUID& aFileID, int aLoad) = 0;
    virtual int GetFileBlock(IFMBlock*& aBlock, const _GUID& aFileID, unsigned int aBlockID,
                             int aCreate) = 0;
    virtual int AttachFile(const _GUID& aFileID) = 0;
    virtual int DetachFile(const _GUID& aFileID) = 0;

    virtual ~IFileManager() {}
};

#endif
