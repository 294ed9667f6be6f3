#ifndef CDISK_FILE_H
#define CDISK_FILE_H

#include <cstdio>

#include "util/h/RtMutex.h"
#include "util/h/RtReferenceControl.h"
#include "util/h/RtString.h"

// A file of the disk cache behind positioned reads and writes: opened on first use (created,
// readable by this user only, when missing), every access a seek and one whole read or
// write, and closed after any failure so that the next access opens it again. Used by one
// thread at a time; the count may be released on either of the cache's threads.
class CDiskFile : public CRtReferenceControlT<CRtMutexThread> {
public:
    explicit CDiskFile(const CRtString& aPath);
    ~CDiskFile() override;

    // 0, RT_ERROR_UNEXPECTED when the file cannot be opened, RT_ERROR_INVALID_ARG for an
    // empty path. Never follows a symbolic link; a file it creates is 0600.
    int Open(const CRtString& aPath, int aCreate);
    int Close();
    // Opens the stored path when closed, making the data directory again when it has gone.
    int IsOpen();
    int WriteData(const unsigned char* aBuffer, long long aOffset, unsigned int aLength,
                  int aFlush);
    // Exactly aLength bytes or RT_ERROR_UNEXPECTED.
    int ReaddData(unsigned char* aBuffer, long long aOffset, unsigned int& aLength);
    int FlushData();
    int RemoveMee();

    const CRtString& GetPath() const { return m_path; }

private:
    // A seek, read, write or flush that failed: its error is logged and cleared, and the file
    // closed so that the next call opens it afresh. Always RT_ERROR_UNEXPECTED.
    int FailedStep(const char* aStep, const char* aNameKey, unsigned int aLength,
                   long long aOffset);

    CRtString m_path;
    FILE* m_pFile;
};

#endif
