#ifndef CUPLOAD_FILE_LIST_H
#define CUPLOAD_FILE_LIST_H

#include <map>

#include "util/h/RtString.h"

class FileOperator;

enum BLOCK_STATUS { BLOCK_WAITING = 0, BLOCK_SENT = 1, BLOCK_CONFIRMED = 2 };

// One file the local participant offers: its path, its block table and the state of each
// block on its way into shared data. Reads the file, never writes it. Used under the
// component's lock.
class CUploadFileList {
public:
    struct BLOCK_DATA {
        unsigned int m_handle = 0;
        unsigned int m_position = 0;
        BLOCK_STATUS m_status = BLOCK_WAITING;
        void Clear() { Set(0, 0, BLOCK_WAITING); }
        void Set(unsigned int aHandle, unsigned int aPosition, BLOCK_STATUS aStatus) {
            m_handle = aHandle;
            m_position = aPosition;
            m_status = aStatus;
        }
    };

    // A block size of 0 means 64 KiB.
    CUploadFileList(const CRtString& aTime, const CRtString& aPath, const CRtString& aDescription,
                    unsigned int aFileHandle, unsigned int aFileSize, unsigned int aBlockSize);
    ~CUploadFileList();

    // Reads one block (at most the block size) into aBuffer and marks it sent: 0 for the last
    // block of the file, 10013 for any other.
    int Read(unsigned int aBlock, unsigned char* aBuffer, unsigned int& aLength,
             unsigned short& aPercent);
    // Marks one block confirmed: 0 when every block is, else 10013.
    int Read(unsigned int aBlock, unsigned short& aPercent);
    int GetFileStatus(unsigned int aBlock, unsigned short& aPercent) {
        return Read(aBlock, aPercent);
    }

    unsigned int GetFilePos(unsigned int aBlock) const;
    unsigned int GetFinishedBlockCount() const;
    bool IsDone() const { return GetFinishedBlockCount() == m_blockCount; }
    bool IsRaw() const;
    int SetFinishedBlockCount(int aCount);
    void SyncFinishedBlocks(unsigned int aHandle);
    bool RequestBlocks(unsigned int& aCount, unsigned int* aHandles);
    void RequestBlocksEx(unsigned int aUnused, unsigned int aHandle);
    void ResetAllBlocks();
    void ResetPendingBlocks() {}
    void SetBlockHandleStatus(unsigned int aHandle, int aStatus);
    void CloseFile();

    unsigned int GetFileHandle() const { return m_fileHandle; }
    const CRtString& GetFileName() const { return m_path; }
    unsigned int GetFileSize() const { return m_fileSize; }
    unsigned int GetBlockSize() const { return m_blockSize; }
    unsigned int GetBlockCount() const { return m_blockCount; }
    unsigned int GetStartBlockHandle() const { return m_startBlockHandle; }
    const CRtString& GetFileTime() const { return m_time; }
    const CRtString& GetDescription() const { return m_description; }
    bool IsOpened() const { return m_opened; }
    bool IsValid() const { return m_valid; }
    void SetValid(bool aValid) { m_valid = aValid; }

private:
    CRtString m_path;
    CRtString m_description;
    CRtString m_time;
    CRtString m_reserved;
    unsigned int m_fileHandle;
    unsigned int m_fileSize;
    unsigned int m_blockSize;
    unsigned int m_blockCount;
    unsigned int m_startBlockHandle;
    std::map<unsigned int, BLOCK_DATA> m_blocks;
    FileOperator* m_file;  // owned
    bool m_opened;
    bool m_valid;

    CUploadFileList(const CUploadFileList&) = delete;
    CUploadFileList& operator=(const CUploadFileList&) = delete;
};

#endif
