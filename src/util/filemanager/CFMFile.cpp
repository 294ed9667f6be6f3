/*
 * Keeps one cached file as a vector of block slots, backed by a data file and an info file on
 * disk. A new file starts with empty slots, which GetBlock fills and extends on demand; a file
 * found on disk is rebuilt by LoadFileInfo, which sizes the slots, and then LoadBlokInfo, which
 * fills them. Changes to the slots mark the info as modified, and an idle pass saves it once no
 * block asks for more freeing. Slots hold their blocks and blocks hold their file, so Destory must
 * empty the slots before the file can go away.
 */
#include "util/filemanager/CFMFile.h"

#include <sys/stat.h>

#include <cstring>
#include <memory>

#include "Common/sdcommon/pdu/SDGuidStream.h"
#include "util/filemanager/CFMBlock.h"
#include "util/filemanager/CFileManager.h"
#include "util/h/Bind.h"
#include "util/h/RtBindAutoPtrWrapper.h"
#include "util/h/RtByteStream.h"
#include "util/h/RtDebug.h"
#include "util/h/RtTimeValue.h"

namespace {
// Only logs; execution goes on, so the caller still has to return its own error.
void AssertFailed(int aLine, const char* aExpression) {
    RT_ERROR_TRACE(__FILE__ << ":" << aLine << " Assert failed: " << aExpression);
}

int NowInSeconds() { return static_cast<int>(CRtTimeValue::GetTimeOfDay().GetSec()); }

// A slot with a block: its id, length and place; an empty slot is a 0 id alone.
const unsigned kEntryLength = 16;
}  // namespace

// Both constructors raise the first counter and the destructor the second, so their difference is
// the number of live files.
std::atomic<int> CFMFile::s_file_createcount{0};
std::atomic<int> CFMFile::s_file_destoycount{0};

CFMFile::CFMFile(const tagFileInfo& aFileInfo)
    : m_fileInfo(aFileInfo), m_createTime(0), m_position(0), m_stateFlags(0), m_groupCount(0) {
    ++s_file_createcount;
    RT_INFO_TRACE_THIS("CFMFile::CFMFile, fileID=" << IdText() << ",flag=" << m_fileInfo.flag
                                                   << ",blockbeg=" << m_fileInfo.blockBeg
                                                   << ",num=" << m_fileInfo.blockNum);
    // The corrected count is stored back in m_fileInfo because GetBlock computes its growth from
    // blockNum, which must equal the size of m_blocks.
    if (m_fileInfo.blockNum == 0 || m_fileInfo.blockNum > MAX_INITIAL_BLOCK_COUNT)
        m_fileInfo.blockNum = DEFAULT_BLOCK_COUNT;
    m_blocks.resize(m_fileInfo.blockNum, nullptr);
    MakeDiskFiles(IdText());
    m_createTime = NowInSeconds();
}

// For a file known only by the name it has on disk. It has no slots and no creation time until
// LoadFileInfo supplies them.
CFMFile::CFMFile(const CRtString& aIdText)
    : m_createTime(0), m_position(0), m_stateFlags(0), m_groupCount(0) {
    ++s_file_createcount;
    RT_INFO_TRACE_THIS("CFMFile::CFMFile, fileName=" << aIdText);
    StringToFMFileID(aIdText, m_fileInfo.fileID);
    MakeDiskFiles(aIdText);
}

// Releases no slots: Destory must have dropped them already.
CFMFile::~CFMFile() {
    ++s_file_destoycount;
    RT_INFO_TRACE_THIS("CFMFile::~CFMFile, fileID=" << IdText()
                                                    << ", fileFlag=" << m_stateFlags.load());
}

uint32_t CFMFile::AddReference() { return CRtReferenceControlT<CRtMutexThread>::AddReference(); }

uint32_t CFMFile::ReleaseReference() {
    return CRtReferenceControlT<CRtMutexThread>::ReleaseReference();
}

// The id text is appended directly, so GetDataDir has to end with the path separator. The manager
// must exist by now, as its pointer is used unchecked.
void CFMFile::MakeDiskFiles(const CRtString& aIdText) {
    CRtString base = CFileManager::Instance()->GetDataDir() + aIdText;
    m_diskFile = new CDiskFile(base + ".sdd");
    m_infoFile = new CInfoFile(base + ".sdi");
}

CRtString CFMFile::IdText() const { return FMFileIDToString(m_fileInfo.fileID); }

// On RT_OK the caller owns one reference to aBlock and must release it. Without aCreate, an id
// beyond the slots leaves aBlock untouched, while an empty slot sets it to null; both return
// RT_ERROR_NOT_FOUND.
int CFMFile::GetBlock(IFMBlock*& aBlock, unsigned int aBlockID, int aCreate) {
    unsigned int index = IndexOf(aBlockID);
    if (index < m_blocks.size()) {
        aBlock = m_blocks[index];
        if (aBlock) {
            aBlock->AddReference();
            return RT_OK;
        }
    } else {
        if (!aCreate) return RT_ERROR_NOT_FOUND;
        if (aBlockID < m_fileInfo.blockBeg) {
            AssertFailed(__LINE__, "blockID>=m_fileInfo.blockBeg");
            return RT_ERROR_INVALID_ARG;
        }
        // Block ids come from other nodes: a far one must not grow the vector without bound.
        if (index >= cmax_check_blocks) {
            RT_ERROR_TRACE_THIS("CFMFile::GetBlock, block id beyond the file's limit, fileID="
                                << IdText() << ",blockID=" << aBlockID);
            return RT_ERROR_INVALID_ARG;
        }
        // Grows to at least 8 slots past the one wanted. With 100 slots and index 150 the step is
        // 58, giving 158 slots, unless GROWTH_STEP is larger. The subtraction cannot wrap, since
        // index is not below the current count here.
        unsigned int step = index + 8 - m_fileInfo.blockNum;
        if (step < GROWTH_STEP) step = GROWTH_STEP;
        m_fileInfo.blockNum += step;
        m_blocks.resize(m_fileInfo.blockNum, nullptr);
        if (m_fileInfo.blockNum > HUGE_FILE_SLOTS)
            RT_WARNING_TRACE_THIS("CFMFile::GetBlock, huge file. fileID=" << IdText());
    }
    if (!aCreate) return RT_ERROR_NOT_FOUND;
    // Here this only logs a limit that has been reached; the block is created whatever it returns.
    CheckStatus();
    CFMBlock* block = CFileManager::Instance()->CreateBlock(*this, aBlockID);
    if (!block) {
        AssertFailed(__LINE__, "fmBlock");
        return RT_ERROR_OUT_OF_MEMORY;
    }
    // This reference belongs to the slot and the second one below to the caller. With only one,
    // the caller's release would free a block that the slot still points to.
    block->AddReference();
    m_blocks[index] = block;
    block->AddReference();
    aBlock = block;
    SetInfoModify();
    return RT_OK;
}

// An id passes even when its slot is empty, so callers still have to test the pointer.
int CFMFile::IsBlockidOK(unsigned int aBlockID) const {
    return aBlockID >= m_fileInfo.blockBeg && IndexOf(aBlockID) < m_blocks.size();
}

// The slot's reference is not dropped but passes to the caller with aBlock, who must release it.
// An empty slot gives RT_OK with a null aBlock and does not mark the info as modified.
int CFMFile::RemoveBlock(unsigned int aBlockID, IFMBlock*& aBlock) {
    if (!IsBlockidOK(aBlockID)) {
        AssertFailed(__LINE__, "IsBlockidOK(blockID)");
        return RT_ERROR_INVALID_ARG;
    }
    RT_INFO_TRACE_THIS("CFMFile::RemoveBlock, fileID=" << IdText() << ",blockID=" << aBlockID);
    unsigned int index = IndexOf(aBlockID);
    aBlock = m_blocks[index];
    if (aBlock) {
        SetInfoModify();
        m_blocks[index] = nullptr;
    }
    return RT_OK;
}

// With aClearOwner the node is also taken out of each block's owners, so that it is no longer
// picked as a source.
void CFMFile::CancelRetrieve(ISDUser* aUser, int aClearOwner) {
    RT_INFO_TRACE_THIS("CFMFile::CancelRetrieve, fileID=" << IdText()
                                                          << ",node=" << aUser->GetNodeID());
    for (IFMBlock* block : m_blocks) {
        if (!block) continue;
        block->CancelRetrieve(aUser);
        if (aClearOwner) block->SetOwner(aUser, 0);
    }
}

int CFMFile::UpdateFileInfo(const tagFileInfo& aFileInfo) {
    RT_INFO_TRACE_THIS("CFMFile::UpdateFileInfo, fileName=" << RtPeerText(aFileInfo.fileName)
                                                            << ",fileFlag=" << aFileInfo.flag);
    if (aFileInfo.fileID != m_fileInfo.fileID) {
        AssertFailed(__LINE__, "m_fileInfo.fileID == fileInfo.fileID");
        return RT_ERROR_INVALID_ARG;
    }
    // Only the name and flag are taken over. The block range must stay as it is, because blockBeg
    // and blockNum describe the slots already in use.
    m_fileInfo.fileName = aFileInfo.fileName;
    m_fileInfo.flag = aFileInfo.flag;
    return RT_OK;
}

// Reserves space rather than just reporting a place: blocks are laid end to end in the data file.
// With m_position at 1000, a request for 300 bytes gets 1000 and the next request gets 1300.
void CFMFile::GetPosInFile(long long& aPos, unsigned int aLength) {
    aPos = m_position;
    m_position += aLength;
}

// Returns 1 when the count is zero or below after the change, so a delta of 0 asks without
// changing anything.
int CFMFile::TouchGroup(int aDelta) {
    m_groupCount += aDelta;
    return m_groupCount <= 0 ? 1 : 0;
}

// Returns 1 while the file is within its limits. Reaching a limit exactly already counts as a
// failure.
int CFMFile::CheckStatus() {
    if (m_blocks.size() >= cmax_check_blocks) {
        AssertFailed(__LINE__, "m_blocks.size() < cmax_check_blocks");
        return 0;
    }
    if (!m_diskFile.Get()) {
        AssertFailed(__LINE__, "m_diskFile.Get()");
        return 0;
    }
    if (m_position >= cmax_filea_data_len) {
        AssertFailed(__LINE__, "m_position < cmax_filea_data_len");
        return 0;
    }
    return 1;
}

void CFMFile::OnTimeIdle() {
    if (m_stateFlags & FLAG_NEED_FREE) FreeMemory();
}

void CFMFile::FreeMemory() {
    // Cleared before the sweep so that a block whose FreeMemory returns non-zero can raise it
    // again, which brings the next idle pass back here.
    m_stateFlags &= ~FLAG_NEED_FREE;
    for (IFMBlock* block : m_blocks)
        if (block && block->FreeMemory()) SetNeedFree();
    if (m_stateFlags & FLAG_NEED_FREE) return;
    // The info of a temporary file is not worth saving: IsHouseKeeping has such a file cleared
    // whatever its blocks hold.
    if (m_fileInfo.flag & tagFileInfo::FFLAG_TEMPORARY) return;
    if (m_stateFlags & FLAG_MODIFIED) SaveFileInfo();
}

// Returns 1 when there is nothing to save. A failure returns 0 before the modified flag is
// cleared, so a later call tries again.
int CFMFile::SaveFileInfo() {
    if (!(m_stateFlags & FLAG_MODIFIED)) return 1;
    if (!m_infoFile.Get()) return 0;
    RT_INFO_TRACE_THIS("CFMFile::SaveFileInfo, fileID=" << IdText() << ",flag=" << m_fileInfo.flag
                                                        << ",blockbeg=" << m_fileInfo.blockBeg
                                                        << ",num=" << m_fileInfo.blockNum);
    // The 8 extra bytes leave room for the creation time appended after the encoded info.
    CRtMessageBlock fileInfo(m_fileInfo.GetLength() + 8);
    int rv = m_fileInfo.Encode(fileInfo);
    if (rv != RT_OK) {
        RT_ERROR_TRACE_THIS("CFMFile::SaveFileInfo, Encode file info error, ret=" << rv);
        return 0;
    }
    CRtByteStreamIntel(fileInfo) << m_createTime;

    // The table counts its slots in 16 bits; a longer one would be read back wrongly.
    if (m_blocks.size() > MAX_SAVED_SLOTS) {
        RT_ERROR_TRACE_THIS(
            "CFMFile::SaveFileInfo, too many slots to describe, slots=" << m_blocks.size());
        return 0;
    }
    // An upper bound: 2 bytes for the slot count and 16 for each slot, so 3 slots reserve 50
    // bytes. An empty slot uses only 4 of its 16.
    unsigned int capacity = kEntryLength * static_cast<unsigned int>(m_blocks.size()) + 2;
    CRtMessageBlock blockInfo(capacity);
    CRtByteStreamIntel stream(blockInfo);
    stream << static_cast<unsigned short>(m_blocks.size());
    for (IFMBlock* slot : m_blocks) {
        if (!slot) {
            stream << 0u;
            continue;
        }
        // GetBlock and RestoreBlocks fill the slots with what CreateBlock returns, a CFMBlock,
        // which is what makes this downcast valid.
        CFMBlock* block = static_cast<CFMBlock*>(slot);
        stream << block->GetBlockID() << block->GetBlockLen() << block->GetPosInFile();
    }
    if (!stream.IsGood()) {
        RT_ERROR_TRACE_THIS("CFMFile::SaveFileInfo, Encode block info error!"
                            << " maxblockInfoLen=" << capacity);
        return 0;
    }
    m_stateFlags &= ~FLAG_MODIFIED;
    CFileManager::Instance()->Switch2CallerThread(
        Bind::bind(CRtBindAutoPtrWrapper<CFMFile>(this), &CFMFile::SaveFileInfo_m, &fileInfo,
                   &blockInfo),
        0);
    return 1;
}

// A null argument skips its part. When the file info cannot be written the block table is left
// alone too, so a new table is not put beside old info.
void CFMFile::SaveFileInfo_m(CRtMessageBlock* aFileInfo, CRtMessageBlock* aBlockInfo) {
    if (aFileInfo) {
        // The writer takes one pointer and a length, so a chained message has to be joined first.
        // The copy must outlive the call.
        CRtString flat = aFileInfo->FlattenChained();
        int rv = m_infoFile->WriteFileInfo(reinterpret_cast<const unsigned char*>(flat.data()),
                                           static_cast<unsigned int>(flat.size()));
        if (rv != RT_OK) {
            RT_ERROR_TRACE_THIS("CFMFile::SaveFileInfo_m, WriteFileInfo error, ret=" << rv);
            return;
        }
    }
    if (aBlockInfo) {
        CRtString flat = aBlockInfo->FlattenChained();
        int rv = m_infoFile->WriteBlockInfo(reinterpret_cast<const unsigned char*>(flat.data()),
                                            static_cast<unsigned int>(flat.size()));
        if (rv != RT_OK)
            RT_ERROR_TRACE_THIS("CFMFile::SaveFileInfo_m, WriteBlockInfo error, ret=" << rv);
    }
}

int CFMFile::LoadFileInfo() {
    unsigned char buffer[FILE_INFO_BUFFER] = {0};
    unsigned int length = sizeof(buffer);
    int rv = m_infoFile->ReaddFileInfo(buffer, length);
    if (rv != RT_OK) {
        RT_ERROR_TRACE_THIS("CFMFile::LoadFileInfo, ReaddFileInfo error, ret=" << rv);
        return 0;
    }
    CRtMessageBlock payload(length, reinterpret_cast<const char*>(buffer), 0, length);
    rv = m_fileInfo.Decode(payload);
    if (rv != RT_OK) {
        RT_ERROR_TRACE_THIS("CFMFile::LoadFileInfo, Decode file info error, ret=" << rv);
        return 0;
    }
    RT_INFO_TRACE_THIS("CFMFile::LoadFileInfo, fileID=" << IdText() << ",flag=" << m_fileInfo.flag
                                                        << ",blockbeg=" << m_fileInfo.blockBeg
                                                        << ",num=" << m_fileInfo.blockNum);
    // Reads on from where Decode stopped, mirroring the order in SaveFileInfo; the two must change
    // together.
    CRtByteStreamIntel(payload) >> m_createTime;
    // A count no block table can describe is damage, not a file.
    if (m_fileInfo.blockNum > MAX_SAVED_SLOTS) {
        RT_ERROR_TRACE_THIS("CFMFile::LoadFileInfo, Decode file info error, ret="
                            << RT_ERROR_INVALID_ARG << ",num=" << m_fileInfo.blockNum);
        return 0;
    }
    // The slots must exist before LoadBlokInfo runs, since RestoreBlocks refuses a table with more
    // slots than this vector has.
    m_blocks.resize(m_fileInfo.blockNum, nullptr);
    return 1;
}

int CFMFile::LoadBlokInfo() {
    unsigned int length = 0;
    // The first call passes no buffer and only learns the length, which is checked against
    // MAX_BLOCK_INFO before anything is allocated. The second call fetches the bytes.
    int rv = m_infoFile->ReaddBlockInfo(nullptr, length);
    if (rv != RT_OK || length > MAX_BLOCK_INFO) {
        RT_ERROR_TRACE_THIS("CFMFile::LoadBlokInfo, ReaddBlockInfo first error, ret="
                            << rv << ",length=" << length);
        return 0;
    }
    // A length of 0 still gets a one-byte buffer; RestoreBlocks then rejects the table as too
    // short to hold a slot count.
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[length ? length : 1]());
    rv = m_infoFile->ReaddBlockInfo(buffer.get(), length);
    if (rv != RT_OK) {
        RT_ERROR_TRACE_THIS("CFMFile::LoadBlokInfo, ReaddBlockInfo second error, ret="
                            << rv << ",length=" << length);
        return 0;
    }
    RT_INFO_TRACE_THIS("CFMFile::LoadBlokInfo, ReaddBlockInfo result: length=" << length);
    CRtMessageBlock table(length, reinterpret_cast<const char*>(buffer.get()), 0, length);
    return RestoreBlocks(table, length);
}

// Every entry must name a slot of this file, a length a block may have, and bytes that the
// data file holds; anything else is damage, and the load fails rather than hand out garbage.
int CFMFile::RestoreBlocks(CRtMessageBlock& aTable, unsigned int aLength) {
    struct stat st;
    // A data file that cannot be examined counts as 0 bytes long, so any entry that describes a
    // block fails the check below.
    long long dataSize = stat(m_diskFile->GetPath().c_str(), &st) == 0 ? st.st_size : 0;
    CRtByteStreamIntel stream(aTable);
    unsigned short slots = 0;
    stream >> slots;
    // Even an empty slot takes 4 bytes, so a table of 3 slots needs at least 2 + 12 = 14.
    if (!stream.IsGood() || slots > m_blocks.size() || aLength < 2u + 4u * slots) {
        RT_ERROR_TRACE_THIS("CFMFile::LoadBlokInfo, decode block error, slots="
                            << slots << ",num=" << m_blocks.size() << ",length=" << aLength);
        return 0;
    }
    long long end = 0;
    for (unsigned int i = 0; i < slots; ++i) {
        unsigned int id = 0, blockLen = 0;
        long long place = 0;
        stream >> id;
        // An id of 0 is an empty slot with no length or place behind it, so reading on would
        // swallow the next entry. A failed stream must not pass as empty.
        if (id == 0 && stream.IsGood()) continue;
        stream >> blockLen >> place;
        unsigned int index = IndexOf(id);
        // The order matters: the slot is looked at only once index is known to be in range. A
        // filled slot means a duplicate entry. With a data file of 1000 bytes, a block of 300 at
        // place 800 ends at 1100 and is refused.
        bool sound = stream.IsGood() && id >= m_fileInfo.blockBeg && index < m_blocks.size() &&
                     !m_blocks[index] && blockLen > 0 &&
                     blockLen <= CFMBlock::cmax_block_data_len && place >= 0 &&
                     place + blockLen <= dataSize;
        if (!sound) {
            RT_ERROR_TRACE_THIS("CFMFile::LoadBlokInfo, decode block error, blockID="
                                << id << ",blockLen=" << blockLen << ",posInFile=" << place);
            return 0;
        }
        CFMBlock* block = CFileManager::Instance()->CreateBlock(*this, id);
        if (!block) continue;
        // One reference, for the slot alone, as no caller receives the block. The info is not
        // marked as modified, since it was just read from disk.
        block->AddReference();
        m_blocks[index] = block;
        block->SetBlockLen(blockLen);
        // A position equal to the length makes IsComplete true, so the block counts as filled
        // although its bytes have not been read here.
        block->SetPosition(blockLen);
        block->SetPosInFile(place);
        // Entries come in slot order, which need not be their order in the data file, so the
        // furthest end has to be tracked.
        if (place + blockLen > end) end = place + blockLen;
    }
    // New blocks go behind every restored one.
    if (end > m_position) m_position = end;
    return 1;
}

// Returns 1 when the file should be cleared. Unreadable info is tested first because the flags and
// creation time come from it, and the permanent flag is tested before age so that such a file does
// not expire.
int CFMFile::IsHouseKeeping() {
    if (!LoadFileInfo()) {
        RT_INFO_TRACE("CFileManager::IsHouseKeeping. load file error. clear file=" << IdText());
        return 1;
    }
    if (m_fileInfo.flag & tagFileInfo::FFLAG_TEMPORARY) {
        RT_INFO_TRACE("CFileManager::IsHouseKeeping. is temporary file. clear file=" << IdText());
        return 1;
    }
    if (m_fileInfo.flag & tagFileInfo::FFLAG_PERMANENT) {
        RT_INFO_TRACE(
            "CFileManager::IsHouseKeeping. is permanent file. no clear file=" << IdText());
        return 0;
    }
    // Whole days, rounded down: 200000 seconds give 2. The subtraction is done in 64 bits because
    // a creation time read from disk can be far from the current one.
    int days = static_cast<int>((static_cast<long long>(NowInSeconds()) - m_createTime) / 86400);
    RT_INFO_TRACE("CFileManager::IsHouseKeeping. aDay=" << days);
    return CFileManager::Instance()->FileTimeOut(days);
}

void CFMFile::Destory(int aIsSync) {
    RT_INFO_TRACE_THIS("CFMFile::Destory, begin isSync="
                       << aIsSync << ", InfoFlag=" << m_fileInfo.flag
                       << ", FileFlag=" << m_stateFlags.load() << ", blocks=" << m_blocks.size());
    // Late at exit the manager may be gone, and the disk files with it: the next start's
    // housekeeping finds what is left.
    if (!CFileManager::Instance()) {
        RT_WARNING_TRACE_THIS("CFMFile::Destory, the file manager has gone, disk files stay");
    } else if (m_fileInfo.flag & tagFileInfo::FFLAG_TEMPORARY) {
        CFileManager::Instance()->Switch2ReadwrThread(
            Bind::bind(CRtBindAutoPtrWrapper<CFMFile>(this), &CFMFile::ClerDiskFile_m), aIsSync);
    } else if (m_stateFlags & FLAG_MODIFIED) {
        SaveFileInfo();
    }
    // Must come after SaveFileInfo, which reads the slots that this empties.
    DropBlocks();
    RT_INFO_TRACE_THIS("CFMFile::Destory, end ");
}

// Breaks the cycle in which the file holds its blocks and each block holds its file; otherwise
// neither would be freed.
void CFMFile::DropBlocks() {
    std::vector<IFMBlock*> blocks;
    // The member is emptied before any release, so code that a release sets off finds no slots
    // instead of pointers to blocks already gone.
    blocks.swap(m_blocks);
    for (size_t i = 0; i < blocks.size(); ++i) {
        IFMBlock* block = blocks[i];
        if (!block) continue;
        RT_INFO_TRACE_THIS("CFMFile::Destory, block=" << i << ", pt=" << block);
        uint32_t count = block->ReleaseReference();
        // A remaining count means that someone else still holds the block. It lives on until that
        // reference is released, and keeps this file alive with it.
        if (count != 0)
            RT_WARNING_TRACE_THIS("CFMFile::Destory, block=" << i << ", pt=" << block
                                                             << ", ref=" << count);
    }
}

// Destory queues this for a temporary file in place of saving its info.
void CFMFile::ClerDiskFile_m() {
    RT_INFO_TRACE_THIS("CFMFile::ClerDiskFile_m, fileID=" << IdText());
    if (m_infoFile.Get()) m_infoFile->RemoveMee();
    if (m_diskFile.Get()) m_diskFile->RemoveMee();
}
