/*
 * Cuts an offered file into numbered blocks and tracks each one from waiting through sent to
 * confirmed. The constructor builds the block table and opens the file; callers then claim waiting
 * blocks, read their bytes and report them back through the second Read. Progress is counted from
 * the table on each call, so a status change shows at once.
 */
#include "conference/FT/CUploadFileList.h"

#include "conference/FT/FileOperator.h"
#include "util/h/RtDefines.h"

namespace {
const unsigned int kDefaultBlockSize = 0x10000;
}

// m_blockCount is computed from m_blockSize, so m_blockSize must stay declared before it in the
// class. The division rounds up: 150000 bytes in blocks of 65536 give 215535 / 65536 = 3. The
// 64-bit sum keeps a size near 4 GiB from wrapping.
CUploadFileList::CUploadFileList(const CRtString& aTime, const CRtString& aPath,
                                 const CRtString& aDescription, unsigned int aFileHandle,
                                 unsigned int aFileSize, unsigned int aBlockSize)
    : m_path(aPath),
      m_description(aDescription),
      m_time(aTime),
      m_fileHandle(aFileHandle),
      m_fileSize(aFileSize),
      m_blockSize(aBlockSize ? aBlockSize : kDefaultBlockSize),
      m_blockCount(static_cast<unsigned int>(
          (static_cast<unsigned long long>(aFileSize) + m_blockSize - 1) / m_blockSize)),
      m_startBlockHandle(1),
      m_file(GetFileOperatorInstance()),
      m_opened(false),
      m_valid(true) {
    // Handles start at 1 but positions at 0: those three blocks sit at 0, 65536 and 131072. An
    // empty file gets no blocks.
    for (unsigned int i = 0; i < m_blockCount; ++i)
        m_blocks[i + 1].Set(i + 1, i * m_blockSize, BLOCK_WAITING);
    m_opened = m_file->Open(m_path.c_str(), FileOperator::kOpenRead);
}

CUploadFileList::~CUploadFileList() {
    CloseFile();
    delete m_file;
}

void CUploadFileList::CloseFile() { m_file->Close(); }

int CUploadFileList::Read(unsigned int aBlock, unsigned char* aBuffer, unsigned int& aLength,
                          unsigned short& aPercent) {
    aPercent = 0;
    if (!m_valid) return RT_ERROR_FAILURE;
    auto it = m_blocks.find(aBlock);
    if (it == m_blocks.end()) return RT_ERROR_NOT_FOUND;
    const unsigned int position = it->second.m_position;
    if (position == 0xFFFFFFFF || position >= m_fileSize) return RT_ERROR_FAILURE;
    it->second.m_status = BLOCK_SENT;
    aLength = static_cast<unsigned int>(m_file->Read(position, aBuffer, m_blockSize));
    const unsigned long long end = static_cast<unsigned long long>(position) + aLength;
    aPercent = static_cast<unsigned short>(static_cast<double>(end) * 100 / m_fileSize);
    // The last block ends at 131072 + 18928 = 150000 and gives RT_OK; the first ends at 65536 and
    // gives partial data at 43 percent.
    return end == m_fileSize ? RT_OK : RT_ERROR_PARTIAL_DATA;
}

int CUploadFileList::Read(unsigned int aBlock, unsigned short& aPercent) {
    aPercent = 0;
    if (!m_valid) return RT_ERROR_FAILURE;
    auto it = m_blocks.find(aBlock);
    if (it == m_blocks.end()) return RT_ERROR_NOT_FOUND;
    it->second.m_status = BLOCK_CONFIRMED;
    const unsigned int confirmed = GetFinishedBlockCount();
    // A block was found above, so m_blockCount cannot be zero here.
    aPercent = static_cast<unsigned short>(static_cast<double>(confirmed) * 100 / m_blockCount);
    return confirmed == m_blockCount ? RT_OK : RT_ERROR_PARTIAL_DATA;
}

unsigned int CUploadFileList::GetFilePos(unsigned int aBlock) const {
    auto it = m_blocks.find(aBlock);
    return it == m_blocks.end() ? 0xFFFFFFFF : it->second.m_position;
}

unsigned int CUploadFileList::GetFinishedBlockCount() const {
    unsigned int count = 0;
    for (const auto& entry : m_blocks)
        if (entry.second.m_status == BLOCK_CONFIRMED) ++count;
    return count;
}

bool CUploadFileList::IsRaw() const {
    for (const auto& entry : m_blocks)
        if (entry.second.m_status != BLOCK_WAITING) return false;
    return true;
}

int CUploadFileList::SetFinishedBlockCount(int aCount) {
    int set = 0;
    for (auto& entry : m_blocks) {
        // The lowest handles are confirmed and the rest go back to waiting, even those already
        // sent.
        if (set < aCount) {
            entry.second.m_status = BLOCK_CONFIRMED;
            ++set;
        } else {
            entry.second.m_status = BLOCK_WAITING;
        }
    }
    return set;
}

void CUploadFileList::SyncFinishedBlocks(unsigned int aHandle) {
    // Without this check 0xFFFFFFFF would confirm the whole table.
    if (aHandle == 0xFFFFFFFF) return;
    for (auto& entry : m_blocks)
        if (entry.first <= aHandle) entry.second.m_status = BLOCK_CONFIRMED;
}

// aCount holds the room in aHandles on entry and the number stored on return, which may be 0
// although the result is true. Marking a block sent keeps the next call from handing it out again.
bool CUploadFileList::RequestBlocks(unsigned int& aCount, unsigned int* aHandles) {
    unsigned int stored = 0;
    for (auto& entry : m_blocks) {
        if (stored >= aCount) break;
        if (entry.second.m_status != BLOCK_WAITING) continue;
        entry.second.m_status = BLOCK_SENT;
        aHandles[stored++] = entry.first;
    }
    aCount = stored;
    return true;
}

void CUploadFileList::RequestBlocksEx(unsigned int, unsigned int aHandle) {
    auto it = m_blocks.find(aHandle);
    if (it != m_blocks.end() && it->second.m_status == BLOCK_WAITING)
        it->second.m_status = BLOCK_SENT;
}

void CUploadFileList::ResetAllBlocks() {
    for (auto& entry : m_blocks) entry.second.m_status = BLOCK_WAITING;
}

void CUploadFileList::SetBlockHandleStatus(unsigned int aHandle, int aStatus) {
    auto it = m_blocks.find(aHandle);
    if (it != m_blocks.end()) it->second.m_status = static_cast<BLOCK_STATUS>(aStatus);
}
