/*
 * Abstract interface to a group's blocks, each addressed by a file handle and a block number.
 * ShareBlock is answered by OnShareBlockConfirm and RetrieveBlock by OnRetrieveBlockConfirm, which
 * repeat the session id, handle and block, so a sink can match answers to requests.
 * ISDGroup::GetFileService hands this interface out without adding a reference, so a holder that
 * may outlast the group needs its own.
 */
#ifndef I_SD_FILE_SERVICE_H
#define I_SD_FILE_SERVICE_H

#include "Common/BrenSessionCommon/CBrenSID.h"
#include "h/sharedata/ISDFileServiceSink.h"
#include "h/sharedata/SDTypes.h"
#include "util/h/RtReferenceControl.h"
#include "util/h/RtString.h"

// A shared-data group's blocks: files are registered, their blocks shared and fetched, and
// every outcome comes back through the registered sink.
class ISDFileService : public IRtReferenceControl {
public:
    ~ISDFileService() override {}

    virtual int Register(ISDFileServiceSink* aSink) = 0;
    // Takes no sink, so a caller cannot choose which one is removed.
    virtual void Unregister() = 0;
    virtual unsigned int GetFileID4FM(const _GUID& aFmFileID) = 0;
    virtual unsigned int GetNewFileID(const CRtString& aFileName, unsigned int aBegBlockId,
                                      unsigned int aBlockNum) = 0;
    virtual int ShareBlock(const CBrenSID& aUserId, unsigned int aFileHandle,
                           unsigned int aBlockID, unsigned int aLength, unsigned char* aData,
                           SDDataPriority aPriority, int aToServer) = 0;
    virtual int ShareBlockFirst(unsigned int aFileHandle, unsigned int aBlockID) = 0;
    virtual void CancelShare(unsigned int aFileHandle, unsigned int aBlockID) = 0;
    // Names no block, so it addresses the file's shares as a whole.
    virtual void CancelShare(unsigned int aFileHandle) = 0;
    virtual int RetrieveBlock(const CBrenSID& aUserId, unsigned int aFileHandle,
                              unsigned int aBlockID, SDDataPriority aPriority) = 0;
    virtual void CancelRetrieve(const CBrenSID& aUserId, unsigned int aFileHandle,
                                unsigned int aBlockID, int aRemoveCache) = 0;
    virtual void CancelRetrieve(const CBrenSID& aUserId, unsigned int aFileHandle,
                                int aRemoveCache) = 0;
    // Returns a reference, so copy the value if it must outlive the service's own.
    virtual const _GUID& GetFMFileID(unsigned int aFileHandle) = 0;
    virtual void SnapshotFile(unsigned int aFileHandle, const _GUID& aFmFileID) = 0;
};

#endif
