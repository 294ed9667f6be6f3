/*
 * Keeps a chain of byte windows, each over a data block or over memory the caller owns. Four
 * pointers bound a window, in the order begin, read, write, end: readable bytes lie between read
 * and write, free space between write and end. Top-level methods work on one block, while chained
 * ones follow m_pNext and treat the windows as one stream. Duplicates have pointers of their own,
 * and the DUPLICATED flag decides which blocks the teardown walk may delete. Nothing here locks a
 * window or its links.
 */
#include "util/h/RtMessageBlock.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <new>

#include "util/h/RtDebug.h"

// Raised for every block: a locked add on one shared word here cost a small message's send a
// few percent.
CRtThreadSummedCount CRtMessageBlock::s_block_createcount(
    CRtThreadSummedCount::MESSAGE_BLOCKS_MADE);
CRtThreadSummedCount CRtMessageBlock::s_block_destoycount(
    CRtThreadSummedCount::MESSAGE_BLOCKS_ENDED);

// Borrows aData unless COPY_DATA is set; otherwise allocates aSize bytes. Nothing is readable at
// first, even with aData given: aAdvance marks how much already counts as written. With aSize 100
// and aAdvance 40, 40 bytes are readable and 60 are free. If the allocation fails the pointers
// stay NULL, and the block has neither length nor space.
CRtMessageBlock::CRtMessageBlock(unsigned aSize, const char* aData, unsigned aFlag,
                                 unsigned aAdvance)
    : m_pNext(NULL),
      m_pReadPtr(NULL),
      m_pWritePtr(NULL),
      m_pSaveReadPtr(NULL),
      m_pBeginPtr(NULL),
      m_pEndPtr(NULL),
      m_Flag(0) {
    s_block_createcount.Raise();
    if (aData && !(aFlag & COPY_DATA)) {
        // The caller's bytes are written into only through this block's own Write.
        m_pBeginPtr = m_pReadPtr = m_pWritePtr = const_cast<char*>(aData);
        m_pEndPtr = m_pBeginPtr + aSize;
        aFlag |= EXTERNAL_DATA;
    } else {
        aFlag &= ~EXTERNAL_DATA;
        // The new block's own reference becomes this block's, saving a round on the shared
        // reference-count mutex.
        if (aSize > 0 &&
            RT_SUCCEEDED(CRtDataBlock::CreateInstance(m_pDataBlock.ParaOut(), aSize, aData)))
            OpenWindowOnDataBlock();
    }
    // An advance beyond the space is refused whole, leaving the block with nothing readable.
    if (aAdvance > 0) AdvanceTopLevelWritePtr(aAdvance);
    // COPY_DATA is a request to this constructor and not a lasting state, and the INTERNAL_MASK
    // bits are not for callers to set.
    m_Flag = aFlag & ~(COPY_DATA | INTERNAL_MASK);
}

// The window opens empty even when the data block already holds bytes; DuplicateTopLevel sets the
// read and write positions afterwards.
CRtMessageBlock::CRtMessageBlock(CRtDataBlock* aDataBlock, unsigned aFlag)
    : m_pNext(NULL),
      m_pReadPtr(NULL),
      m_pWritePtr(NULL),
      m_pSaveReadPtr(NULL),
      m_pBeginPtr(NULL),
      m_pEndPtr(NULL),
      m_Flag(aFlag & ~(EXTERNAL_DATA | COPY_DATA | INTERNAL_MASK)) {
    s_block_createcount.Raise();
    Reset(aDataBlock);
}

CRtMessageBlock::~CRtMessageBlock() { s_block_destoycount.Raise(); }

// Moves by the whole step or not at all, within this block; AdvanceChainedReadPtr is the one that
// crosses blocks and may stop short.
RtResult CRtMessageBlock::AdvanceTopLevelReadPtr(unsigned aStep) {
    // Compared as lengths: a pointer moved past its buffer to test it is already undefined.
    if (aStep > GetTopLevelLength()) {
        RT_ERROR_TRACE(__FILE__ << ":" << __LINE__
                                << " Assert failed: m_pWritePtr >= m_pReadPtr + aStep");
        return RT_ERROR_NOT_AVAILABLE;
    }
    m_pReadPtr += aStep;
    return RT_OK;
}

RtResult CRtMessageBlock::AdvanceTopLevelWritePtr(unsigned aStep) {
    if (aStep > GetTopLevelSpace()) {
        RT_ERROR_TRACE(__FILE__ << ":" << __LINE__
                                << " Assert failed: m_pWritePtr + aStep <= m_pEndPtr");
        return RT_ERROR_NOT_AVAILABLE;
    }
    m_pWritePtr += aStep;
    return RT_OK;
}

// Drops any unread bytes from view. The saved read pointer is left as it was, which is why
// RewindChained tests it against the new window.
void CRtMessageBlock::Reset(CRtDataBlock* aDataBlock) {
    m_pDataBlock = aDataBlock;
    OpenWindowOnDataBlock();
}

void CRtMessageBlock::OpenWindowOnDataBlock() {
    if (CRtDataBlock* block = m_pDataBlock.Get()) {
        m_pBeginPtr = m_pReadPtr = m_pWritePtr = block->GetBasePtr();
        m_pEndPtr = m_pBeginPtr + block->GetLength();
    } else {
        // Four equal pointers give zero length and zero space, so the other methods need no
        // separate test for a missing buffer.
        m_pBeginPtr = m_pReadPtr = m_pWritePtr = m_pEndPtr = NULL;
    }
}

// Takes what fits in this block and does not go on to the next one. With 10 bytes free and aCount
// 16, 10 are taken, aWritten is 10 and the result is RT_ERROR_PARTIAL_DATA. A null aSrc still
// moves the write pointer, leaving the bytes there as they were.
RtResult CRtMessageBlock::Write(const void* aSrc, unsigned aCount, unsigned* aWritten) {
    unsigned space = GetTopLevelSpace();
    unsigned taken = aCount < space ? aCount : space;
    if (taken > 0) {
        if (aSrc) memcpy(m_pWritePtr, aSrc, taken);
        m_pWritePtr += taken;
    }
    if (aWritten) *aWritten = taken;
    return taken == aCount ? RT_OK : RT_ERROR_PARTIAL_DATA;
}

// aOffset must not exceed the first block's length, or the unsigned subtraction wraps. It applies
// to that block only and is zeroed by the loop step. With lengths 4 and 6, offset 3 and count 5,
// it takes 1 byte, then 4. A null aDst counts, and advances if asked, without copying.
unsigned CRtMessageBlock::CopyChained(CRtMessageBlock* aBlock, unsigned aOffset, char* aDst,
                                      unsigned aCount, bool aAdvance) {
    unsigned left = aCount;
    for (CRtMessageBlock* mb = aBlock; mb && left > 0; mb = mb->m_pNext, aOffset = 0) {
        unsigned len = mb->GetTopLevelLength() - aOffset;
        unsigned taken = len < left ? len : left;
        if (taken == 0) continue;
        if (aDst) {
            memcpy(aDst, mb->m_pReadPtr + aOffset, taken);
            aDst += taken;
        }
        if (aAdvance) mb->m_pReadPtr += taken;
        left -= taken;
    }
    return aCount - left;
}

// A short chain is still consumed when aAdvance is set: RT_ERROR_PARTIAL_DATA then comes with the
// available bytes already taken.
RtResult CRtMessageBlock::Read(void* aDst, unsigned aCount, unsigned* aBytesRead, int aAdvance) {
    unsigned copied = CopyChained(this, 0, static_cast<char*>(aDst), aCount, aAdvance != 0);
    if (aBytesRead) *aBytesRead = copied;
    return copied == aCount ? RT_OK : RT_ERROR_PARTIAL_DATA;
}

RtResult CRtMessageBlock::Peek(void* aDst, unsigned aCount, unsigned aPos,
                               unsigned* aBytesRead) const {
    const CRtMessageBlock* mb = this;
    // A position equal to a block's length belongs to the next block, so CopyChained gets an
    // offset inside its first block. With lengths 4 and 6, position 7 becomes offset 3 in the
    // second.
    while (mb && aPos >= mb->GetTopLevelLength()) {
        aPos -= mb->GetTopLevelLength();
        mb = mb->m_pNext;
    }
    // A position exactly at the chain's end goes on and copies nothing, which is RT_OK for a count
    // of 0. One past the end returns here and leaves aBytesRead unset.
    if (!mb && aPos > 0) return RT_ERROR_PARTIAL_DATA;

    // Without advancing, the copy changes nothing.
    unsigned copied = CopyChained(const_cast<CRtMessageBlock*>(mb), aPos, static_cast<char*>(aDst),
                                  aCount, false);
    if (aBytesRead) *aBytesRead = copied;
    return copied == aCount ? RT_OK : RT_ERROR_PARTIAL_DATA;
}

RtResult CRtMessageBlock::AdvanceChainedReadPtr(unsigned aCount, unsigned* aBytesRead) {
    return Read(NULL, aCount, aBytesRead, 1);
}

// Marks free space as filled, block by block, without copying. With 4 and 10 bytes free, a count
// of 6 moves the first write pointer by 4 and the second by 2.
RtResult CRtMessageBlock::AdvanceChainedWritePtr(unsigned aCount, unsigned* aBytesWritten) {
    unsigned left = aCount;
    RtResult result = RT_ERROR_PARTIAL_DATA;
    for (CRtMessageBlock* mb = this; mb; mb = mb->m_pNext) {
        // A block that has been read from stops the walk. Blocks before it keep their advance, and
        // aBytesWritten tells how far it got.
        if (mb->m_pReadPtr != mb->m_pBeginPtr) {
            RT_ERROR_TRACE("CRtMessageBlock::AdvanceChainedWritePtr, can't advance. m_pBeginPtr="
                           << (const void*)mb->m_pBeginPtr
                           << " m_pReadPtr=" << (const void*)mb->m_pReadPtr);
            break;
        }
        unsigned space = mb->GetTopLevelSpace();
        unsigned taken = left < space ? left : space;
        mb->m_pWritePtr += taken;
        left -= taken;
        if (left == 0) {
            result = RT_OK;
            break;
        }
    }
    if (aBytesWritten) *aBytesWritten = aCount - left;
    return result;
}

unsigned CRtMessageBlock::GetChainedLength() const {
    unsigned total = 0;
    for (const CRtMessageBlock* mb = this; mb; mb = mb->m_pNext) total += mb->GetTopLevelLength();
    return total;
}

unsigned CRtMessageBlock::GetChainedSpace() const {
    unsigned total = 0;
    for (const CRtMessageBlock* mb = this; mb; mb = mb->m_pNext) total += mb->GetTopLevelSpace();
    return total;
}

// Links the whole chain that starts at aBlock. A block already in this chain must not be passed,
// as the links would then form a loop and the walks here would not end.
void CRtMessageBlock::Append(CRtMessageBlock* aBlock) {
    CRtMessageBlock* last = this;
    while (last->m_pNext) last = last->m_pNext;
    last->m_pNext = aBlock;
}

// Copies one block without its link. Over a data block the bytes are shared, so a change to them
// shows through both windows; only the positions are separate. Returns NULL when memory runs out.
CRtMessageBlock* CRtMessageBlock::DuplicateTopLevel() const {
    CRtMessageBlock* dup;
    if (m_Flag & EXTERNAL_DATA) {
        // Caller memory may go away: the copy gets the whole window in a data block of its own.
        unsigned size = Distance(m_pBeginPtr, m_pEndPtr);
        dup = new (std::nothrow)
            CRtMessageBlock(size, m_pBeginPtr, (m_Flag & ~EXTERNAL_DATA) | COPY_DATA);
        // The constructor cannot report a failed allocation; a missing data block for a nonzero
        // size is the sign of it.
        if (dup && size > 0 && !dup->m_pDataBlock.Get()) {
            delete dup;
            dup = NULL;
        }
    } else {
        dup = new (std::nothrow) CRtMessageBlock(m_pDataBlock.Get(), m_Flag);
    }
    if (!dup) return NULL;
    // Positions are carried over as offsets, because the copy of an external buffer lies at
    // another address.
    dup->m_pReadPtr = dup->m_pBeginPtr + (m_pReadPtr - m_pBeginPtr);
    dup->m_pWritePtr = dup->m_pBeginPtr + (m_pWritePtr - m_pBeginPtr);
    dup->m_Flag |= DUPLICATED;
    return dup;
}

CRtMessageBlock* CRtMessageBlock::DuplicateChained() const {
    CRtMessageBlock* head = NULL;
    CRtMessageBlock* last = NULL;
    for (const CRtMessageBlock* mb = this; mb; mb = mb->m_pNext) {
        CRtMessageBlock* dup = mb->DuplicateTopLevel();
        if (!dup) {
            RT_WARNING_TRACE_THIS(
                "CRtMessageBlock::DuplicateChained, return NULL from DuplicateTopLevel!");
            // All or nothing: each block made so far carries DUPLICATED, so this frees the partial
            // copy and leaves the source chain alone.
            if (head) head->DestroyChained();
            return NULL;
        }
        if (last)
            last->m_pNext = dup;
        else
            head = dup;
        last = dup;
    }
    return head;
}

// Deletes the duplicates it passes and keeps the other blocks for their owners. With aStopAtData
// it returns the first block that still has readable bytes, untouched. This block may itself be
// deleted, so the caller must not use it afterwards unless it is known to survive.
CRtMessageBlock* CRtMessageBlock::DestroyDuplicates(bool aStopAtData) {
    CRtMessageBlock* lastKept = NULL;
    CRtMessageBlock* mb = this;
    while (mb) {
        if (aStopAtData && mb->GetTopLevelLength() > 0) return mb;
        // Read before the delete, which would take the link with it.
        CRtMessageBlock* next = mb->m_pNext;
        if (mb->m_Flag & DUPLICATED) {
            delete mb;
            // A kept block must not be left linked to freed memory.
            if (lastKept) lastKept->m_pNext = next;
        } else {
            lastKept = mb;
        }
        mb = next;
    }
    return NULL;
}

void CRtMessageBlock::DestroyChained() { DestroyDuplicates(false); }

// The caller goes on with the returned block as its new head; NULL means no readable bytes were
// left.
CRtMessageBlock* CRtMessageBlock::ReclaimGarbage() { return DestroyDuplicates(true); }

// Cuts the chain after aStart readable bytes and returns the rest. With lengths 4 and 6 and aStart
// 7, the second block keeps 3 bytes and the returned one shows the other 3. NULL does not always
// mean failure: it also comes back when the cut falls after the last block.
CRtMessageBlock* CRtMessageBlock::Disjoint(unsigned aStart) {
    unsigned total = GetChainedLength();
    if (aStart > total) {
        RT_WARNING_TRACE_THIS("CRtMessageBlock::Disjoint, start=" << aStart << " len=" << total);
        return NULL;
    }

    CRtMessageBlock* tail = NULL;
    for (CRtMessageBlock* mb = this; mb; mb = mb->m_pNext) {
        unsigned len = mb->GetTopLevelLength();
        // For a cut at 0, empty leading blocks stay in front and the cut moves to the first block
        // with data.
        if (aStart == 0 && len == 0) continue;
        if (aStart == len) {
            tail = mb->m_pNext;
            mb->m_pNext = NULL;
            break;
        }
        // The cut falls inside this block: a duplicate takes the bytes from aStart on, and this
        // block's write pointer is pulled back to end there.
        if (aStart < len) {
            tail = mb->DuplicateTopLevel();
            if (!tail) {
                RT_WARNING_TRACE_THIS(
                    "CRtMessageBlock::Disjoint, return NULL from DuplicateTopLevel!");
                return NULL;
            }
            tail->m_pNext = mb->m_pNext;
            tail->m_pReadPtr += aStart;
            mb->m_pWritePtr -= len - aStart;
            mb->m_pNext = NULL;
            break;
        }
        aStart -= len;
    }

    // The part handed out must be freeable with DestroyChained, so blocks that belong to
    // someone else are replaced by duplicates and left to their owners.
    CRtMessageBlock* prev = NULL;
    for (CRtMessageBlock* mb = tail; mb; prev = mb, mb = mb->m_pNext) {
        if (mb->m_Flag & DUPLICATED) continue;
        RT_WARNING_TRACE(
            "CRtMessageBlock::Disjoint, there are not DUPLICATED blocks behind the disjointed "
            "block.");
        CRtMessageBlock* dup = mb->DuplicateTopLevel();
        if (!dup) {
            // Free the duplicates made so far; the rest still belongs to its owners.
            if (prev) {
                prev->m_pNext = NULL;
                tail->DestroyChained();
            }
            return NULL;
        }
        dup->m_pNext = mb->m_pNext;
        mb->m_pNext = NULL;
        if (prev)
            prev->m_pNext = dup;
        else
            tail = dup;
        // The loop step must go on from the duplicate, since the replaced block's link has just
        // been cleared.
        mb = dup;
    }
    return tail;
}

// Marks the position that RewindChained returns to when its argument is nonzero. Only blocks
// linked now are marked.
RtResult CRtMessageBlock::SaveChainedReadPtr() {
    for (CRtMessageBlock* mb = this; mb; mb = mb->m_pNext) mb->m_pSaveReadPtr = mb->m_pReadPtr;
    return RT_OK;
}

RtResult CRtMessageBlock::RewindChained(int aRead) {
    // The saved pointer may belong to another buffer; std::less_equal orders unrelated pointers,
    // which the built-in operator does not promise.
    std::less_equal<const char*> notAfter;
    for (CRtMessageBlock* mb = this; mb; mb = mb->m_pNext) {
        if (!aRead) {
            mb->m_pWritePtr = mb->m_pBeginPtr;
        } else if (mb->m_pSaveReadPtr && notAfter(mb->m_pBeginPtr, mb->m_pSaveReadPtr) &&
                   notAfter(mb->m_pSaveReadPtr, mb->m_pEndPtr)) {
            // A block never saved, or reset onto another buffer since, keeps its position.
            mb->m_pReadPtr = mb->m_pSaveReadPtr;
        }
    }
    return RT_OK;
}

// Lists the readable windows without copying or consuming them, so the blocks must outlive the use
// of aIov. With lengths 4, 0 and 6 and aMax 1, it fills one entry, sets aTotal to 4 and points
// aRest at the third block. aRest is NULL when everything fitted.
unsigned CRtMessageBlock::FillIov(iovec* aIov, unsigned aMax, unsigned& aTotal,
                                  const CRtMessageBlock*& aRest) const {
    unsigned count = 0;
    aTotal = 0;
    const CRtMessageBlock* mb = this;
    for (; mb; mb = mb->m_pNext) {
        unsigned len = mb->GetTopLevelLength();
        // Tested before the limit, so empty blocks at the end are not reported as a rest.
        if (len == 0) continue;
        if (count == aMax) break;
        aIov[count].iov_base = mb->m_pReadPtr;
        aIov[count].iov_len = len;
        aTotal += len;
        ++count;
    }
    aRest = mb;
    return count;
}

CRtString CRtMessageBlock::FlattenChained() const {
    CRtString flat;
    flat.reserve(GetChainedLength());
    for (const CRtMessageBlock* mb = this; mb; mb = mb->m_pNext) {
        unsigned len = mb->GetTopLevelLength();
        if (len > 0) flat.append(mb->m_pReadPtr, len);
    }
    return flat;
}

CRtString CRtMessageBlock::GetBlockStatics() {
    // With 32-bit counts the longest text is 39 characters, so it fits.
    char text[64];
    snprintf(text, sizeof(text), " [msgblock c-%d d-%d]", s_block_createcount.load(),
             s_block_destoycount.load());
    return CRtString(text);
}
