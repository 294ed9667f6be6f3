#ifndef I_SD_FILE_SERVICE_SINK_H
#define I_SD_FILE_SERVICE_SINK_H

#include "Common/BrenSessionCommon/CBrenSID.h"

class ISDFileService;

// The confirmations of a group's file service, given back with the session id that asked.
// The data pointer is valid during the call only.
class ISDFileServiceSink {
public:
    virtual void OnShareBlockConfirm(ISDFileService* aService, const CBrenSID& aUserId,
                                     unsigned int aFileHandle, unsigned int aBlockID,
                                     int aResult) = 0;
    virtual void OnRetrieveBlockConfirm(ISDFileService* aService, const CBrenSID& aUserId,
                                        unsigned int aFileHandle, unsigned int aBlockID,
                                        unsigned int aLength, unsigned char* aData) = 0;

    virtual ~ISDFileServiceSink() {}
};

#endif
