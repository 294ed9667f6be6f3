#ifndef CDOWNLOAD_FILE_LIST_H
#define CDOWNLOAD_FILE_LIST_H

#include <map>

#include "Common/BrenSessionCommon/CBrenSID.h"
#include "util/h/RtString.h"

class FileOperator;

// One file another participant offers, and the blocks of it written so far. The blocks go
// into a new file beside the save path, which replaces the save path only once the last block
// is in: a user's file is never truncated or appended to, and a cancel removes only what the
// download itself wrote. Used under the component's lock.
class CDownloadFileList {
public:
    CDownloadFileList(const CBrenSID& aSource, const CRtString& aName, unsigned int aFileHandle,
                      unsigned int aFileSize, unsigned int aStartBlockHandle,
                      unsigned int aBlockCount);
    ~CDownloadFileList();

    // Makes aPath the file name and opens the new file the blocks go to: 0, else 10001.
    int Init(const CRtString& aPath);
    // 0 when the file is complete and in place, 10013 when blocks are still needed.
    int Write(unsigned int aFileHandle, unsigned int aBlock, unsigned char* aData,
              unsigned int& aLength, unsigned short& aPercent);
    unsigned int GetFilePos(unsigned int aBlock) const;
    unsigned int StillNeed() const {
        return m_blockCount - static_cast<unsigned int>(m_written.size());
    }
    // Puts a complete file in place: a file of no blocks is complete once it is open.
    int Finish();
    int Cancel();
    static bool RemoveFile(const char* aPath);
    void ClearList() { m_written.clear(); }

    const CBrenSID& GetSrcID() const { return m_source; }
    void SetSrcID(const CBrenSID& aSource) { m_source = aSource; }
    unsigned int GetFileHandle() const { return m_fileHandle; }
    const CRtString& GetFileName() const { return m_fileName; }
    // Where the blocks are written until the file is complete; empty when not open.
    const CRtString& GetPartialPath() const { return m_partialPath; }
    unsigned int GetFileSize() const { return m_fileSize; }
    unsigned int GetBlockCount() const { return m_blockCount; }
    unsigned int GetStartBlockHandle() const { return m_startBlockHandle; }
    unsigned int GetCurrBlockHandle() const { return m_currentBlock; }
    unsigned int GetFinishBlockHandle() const { return m_finishedBlock; }
    void SetFinishBlockHandle(unsigned int aBlock) { m_finishedBlock = aBlock; }
    bool IsValid() const { return m_valid; }
    void SetValid(bool aValid) { m_valid = aValid; }
    bool IsVisited() const { return m_open; }
    void SetOverRecv(bool aAgain) { m_announcedAgain = aAgain; }
    bool IsOverRecv() const { return m_announcedAgain; }

private:
    void ReleaseFile();

    CBrenSID m_source;
    unsigned int m_fileHandle;
    CRtString m_fileName;
    unsigned int m_fileSize;
    unsigned int m_startBlockHandle;
    unsigned int m_blockCount;
    unsigned int m_finishedBlock;
    unsigned int m_currentBlock;
    std::map<unsigned int, unsigned int> m_written;  // block handle -> bytes written
    bool m_valid;
    bool m_open;
    bool m_announcedAgain;
    FileOperator* m_file;  // owned; null until Init and after the file is closed
    CRtString m_partialPath;

    CDownloadFileList(const CDownloadFileList&) = delete;
    CDownloadFileList& operator=(const CDownloadFileList&) = delete;
};

#endif
