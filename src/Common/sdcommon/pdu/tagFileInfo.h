#ifndef TAG_FILE_INFO_H
#define TAG_FILE_INFO_H

#include "h/sharedata/SDTypes.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtString.h"

// The description of one shared file, as the PDUs carry it and as the cache's info file
// stores it.
struct tagFileInfo {
    // The bits of `flag`; a file made by a client group has exactly one of them.
    enum FFLAG : unsigned int {
        FFLAG_TEMPORARY = 1,  // never described on disk; housekeeping removes its data
        FFLAG_DATED = 2,      // housekeeping removes it after the cache's clear-days
        FFLAG_PERMANENT = 4,  // housekeeping keeps it
    };

    tagFileInfo();

    void AddAttribute(FFLAG aFlag);

    // 34 bytes and the name.
    unsigned int GetLength() const;
    int Encode(CRtMessageBlock& aBlock) const;
    int Decode(CRtMessageBlock& aBlock);

    unsigned int fileHandle;
    _GUID fileID;
    CRtString fileName;
    unsigned int flag;
    unsigned int blockBeg;
    unsigned int blockNum;
};

#endif
