#ifndef CEM_MEM_ARCHIVE_H
#define CEM_MEM_ARCHIVE_H

#include "conference/Ds/CEMArchive.h"
#include "conference/Ds/CEMDynamicBuffer.h"

// An archive in memory: either over a caller's buffer, read (and written) in place without a
// copy, or over storage of its own that grows with each write. One position serves reads and
// writes. The archive's size never exceeds the storage behind it, so no read leaves the bytes
// that are really there. Used by one thread at a time.
class CEMMemArchive : public CEMArchive {
public:
    // Works on `data` in place; with `own` nonzero the archive frees it (array delete) once it
    // no longer uses it.
    CEMMemArchive(unsigned char* data, unsigned len, int own);
    // Works on its own storage, growing in steps of `growBy` bytes.
    explicit CEMMemArchive(int growBy);
    ~CEMMemArchive() override;

    CEMMemArchive(const CEMMemArchive&) = delete;
    CEMMemArchive& operator=(const CEMMemArchive&) = delete;

    unsigned Write(const unsigned char* src, unsigned len) override;
    unsigned Read(unsigned char* dst, unsigned len) override;
    int Seek(CILSeekType type, int offset) override;
    int Tell() override;
    unsigned GetArchiveSize() override;

    unsigned char* GetBuffer();
    unsigned GetBufferSize();
    // 1 when `need` bytes of storage are there afterwards, 0 when they could not be had.
    int Reserve(unsigned need);
    void AdjustArchiveSize();

private:
    void ForgetExtBuffer();

    CEMDynamicBuffer<unsigned char> m_Buffer;
    int m_nPosition;
    unsigned char* m_pExtBuffer;
    unsigned m_dwExtLen;
    int m_bOwnExt;
    int m_bUseExt;
    unsigned m_dwArchiveSize;
    unsigned m_dwGrowBy;
};

#endif
