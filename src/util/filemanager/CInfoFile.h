#ifndef CINFO_FILE_H
#define CINFO_FILE_H

#include "util/filemanager/CDiskFile.h"

// The info file of a cached file: "IFSD", the length and bytes of the file description, then
// the length and bytes of the block table. It is never truncated: a shorter rewrite leaves
// old bytes behind the block table, which no reader looks at.
class CInfoFile : public CDiskFile {
public:
    static const CRtString FileFlag;
    enum { FileInfoOffset = 4 };

    explicit CInfoFile(const CRtString& aPath);

    int WriteFileInfo(const unsigned char* aPayload, unsigned int aLength);
    // RT_ERROR_INVALID_STATE before any description was written or read through this object.
    int WriteBlockInfo(const unsigned char* aPayload, unsigned int aLength);
    // aLength in: the buffer's capacity; out: the description's length. A description longer
    // than the buffer is not read: RT_ERROR_INVALID_STATE.
    int ReaddFileInfo(unsigned char* aBuffer, unsigned int& aLength);
    // aLength in: the capacity (0 to ask for the length only); out: the table's length.
    int ReaddBlockInfo(unsigned char* aBuffer, unsigned int& aLength);

private:
    unsigned int m_fileInfoLen;
};

#endif
