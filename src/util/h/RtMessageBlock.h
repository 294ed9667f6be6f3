#ifndef RT_MESSAGE_BLOCK_H
#define RT_MESSAGE_BLOCK_H

#include <sys/uio.h>

#include <cstddef>

#include "util/h/RtDataBlock.h"
#include "util/h/RtDefines.h"
#include "util/h/RtString.h"
#include "util/h/RtThreadSummedCount.h"
#include "util/h/RtUtilTemplates.h"

// A read/write window onto a buffer, linked to the next block so that a message can be a
// chain of windows without copying. The buffer is either caller memory (EXTERNAL_DATA) or a
// shared CRtDataBlock. Only blocks carrying DUPLICATED are heap objects that the chain
// operations free; any other block belongs to whoever made it.
//
// A block and its chain are used by one thread at a time; a chain handed to another thread
// goes over as a duplicate.
class CRtMessageBlock {
public:
    enum {
        EXTERNAL_DATA = 0x1,  // the window lies in caller memory the block does not own
        COPY_DATA = 0x2,      // constructor request only: copy the given bytes; never stored
        INTERNAL_MASK = 0xFF00,
        DUPLICATED = 0x20000,  // heap object made by DuplicateTopLevel
    };

    // With `aData` and without COPY_DATA the block wraps caller memory; otherwise it owns a
    // new data block of `aSize` bytes (a copy of `aData` when given). `aAdvance` bytes count as
    // already written.
    explicit CRtMessageBlock(unsigned aSize, const char* aData = NULL, unsigned aFlag = 0,
                             unsigned aAdvance = 0);
    CRtMessageBlock(CRtDataBlock* aDataBlock, unsigned aFlag);
    // Leaves the rest of the chain alone.
    ~CRtMessageBlock();

    CRtMessageBlock(const CRtMessageBlock&) = delete;
    CRtMessageBlock& operator=(const CRtMessageBlock&) = delete;

    // This block only.
    char* GetTopLevelReadPtr() const { return m_pReadPtr; }
    char* GetTopLevelWritePtr() const { return m_pWritePtr; }
    unsigned GetTopLevelLength() const { return Distance(m_pReadPtr, m_pWritePtr); }
    unsigned GetTopLevelSpace() const { return Distance(m_pWritePtr, m_pEndPtr); }
    RtResult AdvanceTopLevelReadPtr(unsigned aStep);
    RtResult AdvanceTopLevelWritePtr(unsigned aStep);
    CRtMessageBlock* GetNext() const { return m_pNext; }
    unsigned GetFlag() const { return m_Flag; }
    void Reset(CRtDataBlock* aDataBlock);
    // Stores what fits and returns RT_ERROR_PARTIAL_DATA when not all of it did. A null
    // `aSrc` moves the write position without copying.
    RtResult Write(const void* aSrc, unsigned aCount, unsigned* aWritten = NULL);

    // This block and all that follow it. A short Read or Peek copies (and, advancing,
    // consumes) whatever there was and returns RT_ERROR_PARTIAL_DATA.
    RtResult Read(void* aDst, unsigned aCount, unsigned* aBytesRead = NULL, int aAdvance = 1);
    RtResult Peek(void* aDst, unsigned aCount, unsigned aPos = 0,
                  unsigned* aBytesRead = NULL) const;
    RtResult AdvanceChainedReadPtr(unsigned aCount, unsigned* aBytesRead = NULL);
    RtResult AdvanceChainedWritePtr(unsigned aCount, unsigned* aBytesWritten = NULL);
    unsigned GetChainedLength() const;
    unsigned GetChainedSpace() const;
    void Append(CRtMessageBlock* aBlock);

    CRtMessageBlock* DuplicateTopLevel() const;
    CRtMessageBlock* DuplicateChained() const;
    void DestroyChained();
    // Cuts the chain `aStart` unread bytes in; returns what lies behind the cut as a chain
    // of duplicates, NULL when nothing does.
    CRtMessageBlock* Disjoint(unsigned aStart);
    // Frees fully read duplicates from here on; returns the first block with unread data.
    CRtMessageBlock* ReclaimGarbage();
    RtResult SaveChainedReadPtr();
    RtResult RewindChained(int aRead);
    unsigned FillIov(iovec* aIov, unsigned aMax, unsigned& aTotal,
                     const CRtMessageBlock*& aRest) const;
    CRtString FlattenChained() const;

    static CRtString GetBlockStatics();

    // Blocks made and ended in the process, for the statistics line and leak checks.
    static CRtThreadSummedCount s_block_createcount;
    static CRtThreadSummedCount s_block_destoycount;

private:
    // A block narrowed by RewindChained(0) has its write position behind its read position
    // until the caller advances it again; such a block has nothing to read.
    static unsigned Distance(const char* aFrom, const char* aTo) {
        return aTo > aFrom ? static_cast<unsigned>(aTo - aFrom) : 0;
    }
    // Copies up to `aCount` unread bytes that start `aOffset` bytes into `aBlock`'s own,
    // moving the read positions over them with `aAdvance`; returns the count copied.
    static unsigned CopyChained(CRtMessageBlock* aBlock, unsigned aOffset, char* aDst,
                                unsigned aCount, bool aAdvance);
    // The whole of the data block, or no window without one; the saved position stays.
    void OpenWindowOnDataBlock();
    // Deletes duplicates from here on, relinking the blocks it keeps past the deleted ones,
    // until the end or, with `aStopAtData`, the first block with unread data (returned).
    CRtMessageBlock* DestroyDuplicates(bool aStopAtData);

    CRtMessageBlock* m_pNext;
    CRtAutoPtr<CRtDataBlock> m_pDataBlock;
    char* m_pReadPtr;
    char* m_pWritePtr;
    char* m_pSaveReadPtr;
    char* m_pBeginPtr;
    char* m_pEndPtr;
    unsigned m_Flag;
};

#endif
