/*
 * Holds one block of a cached file, in memory, on disk or both, and keeps track of the nodes that
 * want it or own it. WriteData fills the block on the caller thread and, once it is complete,
 * queues WriteToFile for the disk thread, which marks it saved. After that FreeMemory or
 * SpillMemory may drop the bytes, and either ReadData fetches them again through ReadFromFile. The
 * save state and the fill generation are atomic because both threads use them; the sink list is
 * handled on the caller thread.
 */
#include "util/filemanager/CFMBlock.h"

#include <algorithm>
#include <cstring>

#include "util/filemanager/CFileManager.h"
#include "util/h/Bind.h"
#include "util/h/RtBindAutoPtrWrapper.h"
#include "util/h/RtDebug.h"
#include "util/h/RtUtilities.h"

namespace {
void AssertFailed(int aLine, const char* aExpression) {
    RT_ERROR_TRACE(__FILE__ << ":" << aLine << " Assert failed: " << aExpression);
}
}  // namespace

// Blocks constructed and destroyed so far; the difference is the number alive. They are atomic, as
// a block can also be deleted off the caller thread when the switch fails.
std::atomic<int> CFMBlock::s_block_createcount{0};
std::atomic<int> CFMBlock::s_block_destoycount{0};
std::atomic<unsigned int> CFMBlock::s_timeSetOwner{0};
std::atomic<unsigned int> CFMBlock::s_timeGetoneOwner{0};
std::atomic<unsigned int> CFMBlock::s_timeGetp2pOwner{0};

CFMBlock::CFMBlock(CFMFile* aFile, unsigned int aBlockID)
    : m_p2pOwners(0),
      m_blockID(aBlockID),
      m_totalLen(0),
      m_position(0),
      m_data(nullptr),
      m_lastTime(GetTickCountEx()),
      m_posInFile(0),
      m_saveState(SAVE_NEW),
      m_fillGeneration(0),
      m_writeFailed(false) {
    ++s_block_createcount;
    RT_INFO_TRACE_THIS("CFMBlock::CFMBlock, blockID=" << aBlockID << ",file=" << aFile);
    m_file = aFile;
}

CFMBlock::~CFMBlock() {
    ++s_block_destoycount;
    RT_INFO_TRACE_THIS("CFMBlock::~CFMBlock, blockID=" << m_blockID
                                                       << ",readsinks=" << m_readsinks.size()
                                                       << ",retrieves=" << m_retrieves.size()
                                                       << ",pubOwners=" << m_pubOwners.Size());
    // The node references in these records are dropped here, which is why OnReferenceDestory tries
    // to bring the deletion to the caller thread.
    m_retrieves.clear();
    m_readsinks.clear();
    m_pubOwners.Clear();
    FreeBlock_i();
    RT_INFO_TRACE_THIS("CFMBlock::~CFMBlock, out blockID=" << m_blockID);
}

// The mutex-guarded count is needed because queued disk events hold references and may release
// them on the disk thread.
uint32_t CFMBlock::AddReference() { return CRtReferenceControlT<CRtMutexThread>::AddReference(); }

uint32_t CFMBlock::ReleaseReference() {
    return CRtReferenceControlT<CRtMutexThread>::ReleaseReference();
}

// A disk event may hold the last reference; the node references of the retrieve and owner
// records take no lock, so the block is deleted on the caller thread.
void CFMBlock::OnReferenceDestory() {
    CFileManager* manager = CFileManager::Instance();
    if (manager && manager->IsOffCallerThread() &&
        manager->Switch2CallerThread(Bind::bind(this, &CFMBlock::DeleteOnCallerThread), 0) == RT_OK)
        return;
    // Reached on the caller thread, without a manager, or when the switch was refused; without it
    // the block would leak in those cases.
    delete this;
}

CRtString CFMBlock::IdText() const { return FMFileIDToString(GetFileHandle()); }

// Takes bytes at the current end of the block or from its start again, nothing between. For a
// 1000-byte block, 600 bytes at 0 and then 400 at 600 complete it. A further write at 600 is
// refused, because the position is now 1000, while one at 0 begins a rewrite.
int CFMBlock::WriteData(unsigned int aBlockLen, unsigned int aDataPos, CRtMessageBlock& aData) {
    m_lastTime = GetTickCountEx();
    CheckStatus();
    // The first write to an empty block has both positions at 0 and so is no rewrite.
    const bool rewrite = aDataPos != m_position;
    if (rewrite && aDataPos != 0) {
        RT_ERROR_TRACE_THIS("CFMBlock::WriteData, m_position="
                            << m_position << ",dataPos=" << aDataPos << ",blockID=" << m_blockID);
        return RT_ERROR_INVALID_ARG;
    }
    // The bytes come from other nodes: they must fit the block they claim, which must be one
    // this cache may hold, and a complete block takes bytes only from its start again. A
    // block keeps a length once set, until it is written again from its start.
    const unsigned int length = rewrite || m_totalLen == 0 ? aBlockLen : m_totalLen;
    // Added in 64 bits, so the sum cannot wrap: 4294967290 plus 10 would be 4 in 32 bits and pass
    // the length test.
    unsigned long long end = static_cast<unsigned long long>(aDataPos) + aData.GetChainedLength();
    if (length == 0 || length > cmax_block_data_len || end > length || (!rewrite && IsComplete())) {
        RT_ERROR_TRACE_THIS("CFMBlock::WriteData, refused, blockLen="
                            << aBlockLen << ",dataPos=" << aDataPos
                            << ",len=" << aData.GetChainedLength() << ",m_totalLen=" << m_totalLen
                            << ",blockID=" << m_blockID);
        return RT_ERROR_INVALID_ARG;
    }
    if (rewrite) {
        RT_WARNING_TRACE_THIS("CFMBlock::WriteData, rewrite data! m_position="
                              << m_position << ",m_totalLen=" << m_totalLen
                              << ",blockLen=" << aBlockLen << ",dataPos=" << aDataPos);
        // Must come before m_totalLen changes, because FreeBlock_i takes that length off the
        // memory count.
        FreeBlock_i();
        m_position = 0;
        // A disk write still queued for the old bytes carries the old generation and so cannot
        // mark the new ones as saved.
        ++m_fillGeneration;
        // With the same length the block keeps its place in the file and is written over there.
        // With another length it gives up both, and a new place is asked for once it is complete.
        if (m_totalLen != aBlockLen) {
            m_totalLen = 0;
            m_posInFile = 0;
        }
    }
    if (!m_data) {
        if (m_totalLen == 0) {
            m_file->SetInfoModify();
            m_totalLen = aBlockLen;
        }
        m_saveState = SAVE_FILLING;
        AlocBlock_i();
    }
    if (!m_data) {
        AssertFailed(__LINE__, "m_data");
        return RT_ERROR_OUT_OF_MEMORY;
    }
    // The source may be a chain of pieces, the target is one buffer of m_totalLen bytes. The check
    // of end against length above keeps these copies inside it.
    for (const CRtMessageBlock* piece = &aData; piece; piece = piece->GetNext()) {
        unsigned int count = piece->GetTopLevelLength();
        if (count == 0) continue;
        memcpy(m_data->GetTopLevelWritePtr(), piece->GetTopLevelReadPtr(), count);
        m_data->AdvanceTopLevelWritePtr(count);
        m_position += count;
    }
    if (IsComplete()) {
        // Set before the write is queued: WriteToFile moves only a complete block to saved, so a
        // fast disk thread would otherwise find the state still at filling and leave it unsaved.
        m_saveState = SAVE_COMPLETE;
        // Zero means that no place has been given yet; a block rewritten at the same length skips
        // this.
        if (m_posInFile == 0) {
            m_file->GetPosInFile(m_posInFile, m_totalLen);
            m_file->SetInfoModify();
        }
        QueueDiskWrite();
    }
    CFileManager* manager = CFileManager::Instance();
    manager->OnBlockInMemory(this);
    manager->KeepWithinCeiling();
    return RT_OK;
}

void CFMBlock::QueueDiskWrite() {
    // Cleared before queueing, so that it cannot wipe out a failure the disk thread reports for
    // this write.
    m_writeFailed = false;
    // The wrapper holds a reference that keeps the block alive until the event has run. Place and
    // generation are bound as they are now, because a rewrite may change the members before the
    // disk thread gets there. The final 0 queues without waiting.
    CFileManager::Instance()->Switch2ReadwrThread(
        Bind::bind(CRtBindAutoPtrWrapper<CFMBlock>(this), &CFMBlock::WriteToFile, m_data,
                   m_posInFile, m_fillGeneration.load()),
        0);
}

// Runs on the disk thread and works on its arguments instead of m_data and m_posInFile, which the
// caller thread may change meanwhile.
int CFMBlock::WriteToFile(CRtMessageBlock* aData, long long aPlace, unsigned int aGeneration) {
    CDiskFile* disk = m_file.Get() ? m_file->GetDiskFile() : nullptr;
    if (!disk) {
        AssertFailed(__LINE__, "m_file.Get() && m_file->GetDiskFile()");
        return RT_ERROR_INVALID_STATE;
    }
    if (!aData || aData->GetTopLevelLength() == 0) {
        AssertFailed(__LINE__, "IsComplete() && aData");
        return RT_ERROR_INVALID_STATE;
    }
    unsigned int length = aData->GetTopLevelLength();
    int rv = disk->WriteData(reinterpret_cast<unsigned char*>(aData->GetTopLevelReadPtr()), aPlace,
                             length, 1);
    if (rv != RT_OK) {
        // The bytes stay in memory and complete, and the next sweep writes them again: a
        // block marked saved would give up its only copy.
        RT_WARNING_TRACE_THIS("CFMBlock::WriteToFile, WriteData failed. ret="
                              << rv << ",pos=" << aPlace << ",len=" << length);
        m_writeFailed = true;
        return rv;
    }
    unsigned int complete = SAVE_COMPLETE;
    // Suppose a write is queued at generation 0 and the block is then rewritten, making it 1. The
    // old write finishes and leaves the state alone; the new one carries 1 and marks the block
    // saved. The exchange also fails if the state is no longer complete.
    if (aGeneration == m_fillGeneration.load())
        m_saveState.compare_exchange_strong(complete, SAVE_SAVED);
    return RT_OK;
}

// Hands out aReadLen bytes from aReadPos as a new message block in aData, waiting for the disk if
// the bytes were dropped. The block must be complete. On failure aData is left as it was.
int CFMBlock::ReadData(unsigned int aReadPos, unsigned int aReadLen, CRtMessageBlock*& aData) {
    CheckStatus();
    if (aReadPos > m_position ||
        static_cast<unsigned long long>(aReadPos) + aReadLen > m_totalLen) {
        RT_WARNING_TRACE_THIS("CFMBlock::ReadData, readPos=" << aReadPos << ",readLen=" << aReadLen
                                                             << ",blockID=" << m_blockID);
        return RT_ERROR_INVALID_ARG;
    }
    if (!IsComplete()) {
        RT_WARNING_TRACE_THIS("CFMBlock::ReadData, data no ready! m_position="
                              << m_position << ",m_totalLen=" << m_totalLen
                              << ",blockID=" << m_blockID);
        return RT_ERROR_INVALID_STATE;
    }
    m_lastTime = GetTickCountEx();
    // The bytes were dropped after saving. The final 1 waits for the disk thread, which has stored
    // them in m_data by the time the call returns, so the local buffer outlives its use. A failed
    // read shows as m_data still being null.
    if (!m_data) {
        CRtMessageBlock buffer(m_totalLen);
        CFileManager::Instance()->Switch2ReadwrThread(
            Bind::bind(CRtBindAutoPtrWrapper<CFMBlock>(this), &CFMBlock::ReadFromFile, &buffer,
                       m_posInFile, 1),
            1);
    }
    if (!m_data) {
        AssertFailed(__LINE__, "m_data");
        return RT_ERROR_FAILURE;
    }
    CRtMessageBlock* copy = m_data->DuplicateChained();
    if (!copy) {
        AssertFailed(__LINE__, "pData");
        return RT_ERROR_FAILURE;
    }
    // Only the copy's pointers move; m_data keeps its own, so later reads still find the whole
    // block.
    copy->AdvanceTopLevelReadPtr(aReadPos);
    copy->RewindChained(0);
    copy->AdvanceTopLevelWritePtr(aReadPos + aReadLen);
    aData = copy;
    // The copy shares the bytes, so the block may give them up at once.
    CFileManager* manager = CFileManager::Instance();
    manager->OnBlockInMemory(this);
    manager->KeepWithinCeiling();
    return RT_OK;
}

// The buffer is the caller thread's, made there at the block's length: block data is always
// taken from that thread's heap, where what a dropped block gives back is used again.
int CFMBlock::ReadFromFile(CRtMessageBlock* aBuffer, long long aPlace, int aSync) {
    CDiskFile* disk = m_file.Get() ? m_file->GetDiskFile() : nullptr;
    int rv = RT_OK;
    // The free space of the buffer is the length to read, since both callers make it with
    // m_totalLen bytes.
    unsigned int length = aBuffer->GetTopLevelSpace();
    if (!disk) {
        AssertFailed(__LINE__, "m_file.Get() && m_file->GetDiskFile()");
        rv = RT_ERROR_INVALID_STATE;
    } else if (length == 0) {
        AssertFailed(__LINE__, "IsComplete()");
        rv = RT_ERROR_INVALID_STATE;
    } else {
        rv = disk->ReaddData(reinterpret_cast<unsigned char*>(aBuffer->GetTopLevelWritePtr()),
                             aPlace, length);
        // Advanced even after a failed read, which does no harm: such a buffer is neither stored
        // nor passed to OnDataReady.
        aBuffer->AdvanceTopLevelWritePtr(length);
        if (rv != RT_OK)
            RT_WARNING_TRACE_THIS("CFMBlock::ReadFromFile, ReadData failed. ret="
                                  << rv << ",pos=" << aPlace << ",len=" << length);
    }
    // Waiting sinks hear every outcome, so none waits for a read that never started.
    if (!aSync) {
        // The sinks belong to the caller thread, so the result goes back there instead of being
        // stored here.
        CFileManager::Instance()->Switch2CallerThread(
            Bind::bind(CRtBindAutoPtrWrapper<CFMBlock>(this), &CFMBlock::OnDataReady, rv,
                       rv == RT_OK ? aBuffer : static_cast<CRtMessageBlock*>(nullptr)),
            0);
    } else if (rv == RT_OK) {
        // The caller thread is waiting inside ReadData, so m_data can be set from this thread.
        AlocBlock_i(aBuffer);
    }
    return rv;
}

// Reports through the sink when the bytes are in memory, which can happen before this call
// returns. A sink already waiting is not added twice, and sinks that arrive during a read share
// it.
int CFMBlock::ReadData(IFMBlockSink* aSink) {
    RT_INFO_TRACE_THIS("CFMBlock::ReadData, async, sink=" << aSink
                                                          << ",m_readsinks=" << m_readsinks.size());
    if (!aSink) {
        AssertFailed(__LINE__, "sink");
        return RT_ERROR_INVALID_ARG;
    }
    CheckStatus();
    if (m_data) {
        aSink->OnDataReady(this, RT_OK);
        return RT_OK;
    }
    if (std::find(m_readsinks.begin(), m_readsinks.end(), aSink) != m_readsinks.end()) return RT_OK;
    // Taken before the sink is added; afterwards the list is never empty and no read would start.
    bool reading = !m_readsinks.empty();
    m_readsinks.push_back(aSink);
    if (reading) return RT_OK;
    CRtMessageBlock buffer(m_totalLen);
    int rv = CFileManager::Instance()->Switch2ReadwrThread(
        Bind::bind(CRtBindAutoPtrWrapper<CFMBlock>(this), &CFMBlock::ReadFromFile, &buffer,
                   m_posInFile, 0),
        0);
    // The sinks hear of a read that could not be queued in the same way as of one that failed, so
    // the call itself still returns RT_OK.
    if (rv != RT_OK) OnDataReady(RT_ERROR_INVALID_STATE, nullptr);
    return RT_OK;
}

int CFMBlock::CancelReadData(IFMBlockSink* aSink) {
    RT_INFO_TRACE_THIS("CFMBlock::CancelReadData, sink=" << aSink
                                                         << ",m_readsinks=" << m_readsinks.size());
    if (!aSink) {
        AssertFailed(__LINE__, "sink");
        return RT_ERROR_INVALID_ARG;
    }
    // The disk read goes on and its bytes are still stored. If the list is now empty, the next
    // sink starts a second read, whose result OnDataReady ignores if the bytes are already there.
    m_readsinks.remove(aSink);
    return RT_OK;
}

void CFMBlock::OnDataReady(int aResult, CRtMessageBlock* aData) {
    RT_INFO_TRACE_THIS("CFMBlock::OnDataReady, aResult=" << aResult
                                                         << ",m_readsinks=" << m_readsinks.size());
    // A block filled again meanwhile keeps its new bytes.
    if (aResult == RT_OK && !m_data) AlocBlock_i(aData);
    while (!m_readsinks.empty()) {
        IFMBlockSink* sink = m_readsinks.front();
        // Removed before the call, so a sink may cancel or ask again from inside its callback
        // without upsetting the loop.
        m_readsinks.pop_front();
        sink->OnDataReady(this, aResult);
    }
    // Only after the sinks have been served, which take the bytes from memory.
    CFileManager::Instance()->KeepWithinCeiling();
}

// The sweep's step for one block: queues a failed disk write again, and drops the bytes once they
// are saved and have been unused for longer than the manager's block time. Returns 1 while the
// block still holds memory.
int CFMBlock::FreeMemory() {
    if (m_saveState.load() == SAVE_COMPLETE && m_writeFailed.load() && m_data && IsComplete())
        QueueDiskWrite();
    if (m_saveState.load() == SAVE_SAVED && m_data &&
        GetTickCountEx() - m_lastTime > CFileManager::Instance()->GetBlockTime()) {
        RT_INFO_TRACE_THIS("CFMBlock::FreeMemory, fileID=" << IdText() << ",blockID=" << m_blockID);
        FreeBlock_i();
    }
    return m_data ? 1 : 0;
}

// Drops the bytes without waiting for the idle time, but not while IsSaveFile denies that the file
// has them.
void CFMBlock::SpillMemory() {
    if (!IsSaveFile() || !m_data) return;
    RT_INFO_TRACE_THIS("CFMBlock::SpillMemory, fileID=" << IdText() << ",blockID=" << m_blockID);
    FreeBlock_i();
}

void CFMBlock::FreeBlock_i() {
    if (!m_data) return;
    m_data->DestroyChained();
    m_data = nullptr;
    // A block deleted late at exit may outlive the manager and its accounts.
    CFileManager* manager = CFileManager::Instance();
    if (!manager) return;
    manager->OnBlockOutOfMemory(this);
    // Takes off what TakeMemory added, so m_totalLen must not change while m_data is set: 1000
    // bytes counted in must be 1000 counted out.
    manager->MemoCount(-static_cast<int>(m_totalLen));
}

void CFMBlock::AlocBlock_i() {
    if (m_data) {
        AssertFailed(__LINE__, "!m_data");
        return;
    }
    CRtMessageBlock buffer(m_totalLen);
    // The local buffer goes at the end of the function; the duplicate shares its bytes and keeps
    // them for the block. If it fails, m_data stays null and nothing is counted, which WriteData
    // reports as out of memory.
    m_data = buffer.DuplicateChained();
    if (!m_data) return;
    TakeMemory();
}

void CFMBlock::AlocBlock_i(CRtMessageBlock* aData) {
    // Bytes of another length are refused, since the memory count and the read limits rest on
    // m_totalLen; 900 bytes never stand in for a 1000-byte block.
    if (m_data || !aData || aData->GetChainedLength() != m_totalLen) {
        AssertFailed(__LINE__, "!m_data && aData&& aData->GetChainedLength() == m_totalLen");
        return;
    }
    m_data = aData->DuplicateChained();
    if (!m_data) return;
    TakeMemory();
}

// Both AlocBlock_i forms end here, so each successful allocation is counted once and matched by
// one FreeBlock_i.
void CFMBlock::TakeMemory() {
    CFileManager* manager = CFileManager::Instance();
    manager->MemoCount(static_cast<int>(m_totalLen));
    manager->OnBlockInMemory(this);
    m_file->SetNeedFree();
}

// Moves the position without supplying bytes; a block that becomes complete this way may have to
// be read from disk first.
void CFMBlock::SetPosition(unsigned int aPosition) {
    m_position = aPosition;
    if (IsComplete()) m_saveState = SAVE_COMPLETE;
}

// A diagnostic: it logs the first condition that fails and returns 0, and the callers here go on
// regardless, so it does not replace their own checks.
int CFMBlock::CheckStatus() {
    const char* failed = nullptr;
    if (m_retrieves.size() >= cmax_check_owners)
        failed = "m_retrieves.size() < cmax_check_owners";
    else if (m_readsinks.size() >= cmax_check_owners)
        failed = "m_readsinks.size() < cmax_check_owners";
    else if (!m_file.Get())
        failed = "m_file.Get()";
    else if (m_totalLen > cmax_block_data_len)
        failed = "m_totalLen <= cmax_block_data_len";
    else if (m_position > m_totalLen)
        failed = "m_position <= m_totalLen";
    else if (m_posInFile >= CFMFile::cmax_filea_data_len)
        failed = "m_posInFile < cmax_filea_data_len";
    if (!failed) return 1;
    AssertFailed(__LINE__, failed);
    return 0;
}

int CFMBlock::IsVaild() const {
    if (IsComplete()) return 1;
    if (m_position == 0) return 0;
    // A partly filled block counts as valid while writes keep coming. Reads do not extend the
    // time, because ReadData refuses an incomplete block before it touches m_lastTime.
    return GetTickCountEx() - m_lastTime < VALID_WINDOW_MS ? 1 : 0;
}

void CFMBlock::AddRetrieve(ISDUser* aNode, SDDataPriority aPriority) {
    if (!aNode) {
        AssertFailed(__LINE__, "node");
        return;
    }
    CheckStatus();
    // Duplicates are not filtered: a node added twice has two records and needs two calls of
    // CancelRetrieve, which removes the first match.
    m_retrieves.push_back(tagFMRetrieve(aNode, aPriority));
    RT_INFO_TRACE_THIS("CFMBlock::AddRetrieve, fileID=" << IdText() << ",blockID=" << m_blockID
                                                        << ",node=" << aNode->GetNodeID()
                                                        << ",pri=" << aPriority);
}

int CFMBlock::CancelRetrieve(ISDUser* aNode) {
    if (!aNode) {
        AssertFailed(__LINE__, "node");
        return 0;
    }
    auto it = std::find_if(m_retrieves.begin(), m_retrieves.end(), CIsTheRetrieve(aNode));
    if (it == m_retrieves.end()) return 0;
    // This drops the record, yet aNode is used again for the trace, so the caller needs a
    // reference of its own.
    m_retrieves.erase(it);
    RT_INFO_TRACE_THIS("CFMBlock::CancelRetrieve, fileID=" << IdText() << ",blockID=" << m_blockID
                                                           << ",node=" << aNode->GetNodeID());
    return 1;
}

int CFMBlock::GetRedirectAddrs(const tagFMRetrieve&, unsigned short& aCount, SDDataAddressItem*) {
    aCount = 0;
    return RT_ERROR_NOT_IMPLEMENTED;
}

ISDUser* CFMBlock::GetaRandomOwner(const SDOwnersType& aTable) const {
    // An empty table has no index to draw, so callers must be ready for null.
    if (aTable.Size() == 0) return nullptr;
    return aTable.RandomAt(CFileManager::Instance()->RandNumber(static_cast<int>(aTable.Size())));
}

// aCount goes in as the number of items wanted and is 0 on return when the table is null or empty.
// Otherwise the table fills the items, starting from a random owner.
void CFMBlock::GetRandomP2POwners(const SDOwnersType* aTable, unsigned short& aCount,
                                  unsigned short aFirst, SDDataAddressItem* aItems) const {
    if (aCount == 0 || !aTable || aTable->Size() == 0) {
        aCount = 0;
        return;
    }
    unsigned long start = CFileManager::Instance()->RandNumber(static_cast<int>(aTable->Size()));
    aTable->RandomP2PaddrAt(start, aCount, aFirst, aItems);
}

int CFMBlock::CanReDirect(ISDUser* aNode) const {
    // A null node is answered with 0, and so is any node while the block has no P2P owner to send
    // it to.
    return aNode && aNode->IsSupportP2P() && m_p2pOwners > 0 ? 1 : 0;
}
