#include "conference/Ds/CEMMemArchive.h"

#include <climits>
#include <cstring>

namespace {
const unsigned kInitialStorage = 1024;
// Growth step once an archive has left a caller's buffer, and for a step given as 0 or less.
const unsigned kDefaultGrowBy = 4096;
// Mode word of every memory archive.
const int kMemoryMode = 1;
}  // namespace

CEMMemArchive::CEMMemArchive(unsigned char* data, unsigned len, int own)
    : CEMArchive(kMemoryMode),
      m_Buffer(kInitialStorage),
      m_nPosition(0),
      m_pExtBuffer(data),
      m_dwExtLen(data ? len : 0),
      m_bOwnExt(data ? own : 0),
      m_bUseExt(data ? 1 : 0),
      m_dwArchiveSize(data ? len : 0),
      m_dwGrowBy(kDefaultGrowBy) {}

CEMMemArchive::CEMMemArchive(int growBy)
    : CEMArchive(kMemoryMode),
      m_Buffer(kInitialStorage),
      m_nPosition(0),
      m_pExtBuffer(nullptr),
      m_dwExtLen(0),
      m_bOwnExt(0),
      m_bUseExt(0),
      m_dwArchiveSize(0),
      m_dwGrowBy(growBy > 0 ? static_cast<unsigned>(growBy) : kDefaultGrowBy) {}

CEMMemArchive::~CEMMemArchive() {
    if (m_bUseExt && m_bOwnExt) delete[] m_pExtBuffer;
}

unsigned CEMMemArchive::Write(const unsigned char* src, unsigned len) {
    if (!src) return 0;
    unsigned long long need = static_cast<unsigned long long>(m_nPosition) + len;
    if (need > INT_MAX || !Reserve(static_cast<unsigned>(need))) {
        MarkWriteFailed();
        return 0;
    }
    if (len) memmove(GetBuffer() + m_nPosition, src, len);
    m_nPosition = static_cast<int>(need);
    AdjustArchiveSize();
    return len;
}

unsigned CEMMemArchive::Read(unsigned char* dst, unsigned len) {
    if (!dst) return 0;
    unsigned position = static_cast<unsigned>(m_nPosition);
    unsigned left = m_dwArchiveSize > position ? m_dwArchiveSize - position : 0;
    unsigned count = len < left ? len : left;
    if (count) memcpy(dst, GetBuffer() + position, count);
    m_nPosition += static_cast<int>(count);
    if (count < len) MarkReadFailed();
    return count;
}

int CEMMemArchive::Seek(CILSeekType type, int offset) {
    long long target;
    switch (type) {
        case ARCHIVE_SEEK_BEGIN:
            target = offset;
            break;
        case ARCHIVE_SEEK_CURRENT:
            target = static_cast<long long>(m_nPosition) + offset;
            break;
        case ARCHIVE_SEEK_END:
            target = static_cast<long long>(m_dwArchiveSize) + offset;
            break;
        default:
            return m_nPosition;
    }
    if (target < 0) target = 0;
    if (target > INT_MAX) target = INT_MAX;
    // The size follows the position, so a seek past the end must bring storage with it; without
    // it the position stops where the storage does.
    if (!Reserve(static_cast<unsigned>(target))) target = GetBufferSize();
    m_nPosition = static_cast<int>(target);
    AdjustArchiveSize();
    return m_nPosition;
}

int CEMMemArchive::Tell() { return m_nPosition; }

unsigned CEMMemArchive::GetArchiveSize() { return m_dwArchiveSize; }

unsigned char* CEMMemArchive::GetBuffer() { return m_bUseExt ? m_pExtBuffer : m_Buffer.GetHead(); }

unsigned CEMMemArchive::GetBufferSize() { return m_bUseExt ? m_dwExtLen : m_Buffer.GetSize(); }

int CEMMemArchive::Reserve(unsigned need) {
    if (m_bUseExt) {
        if (need <= m_dwExtLen) return 1;
        if (!m_Buffer.SetSize(need)) return 0;
        memcpy(m_Buffer.GetHead(), m_pExtBuffer, m_dwExtLen);
        ForgetExtBuffer();
        return 1;
    }
    if (m_Buffer.GetSize() >= need) return 1;
    unsigned long long rounded =
        (static_cast<unsigned long long>(need) + m_dwGrowBy - 1) / m_dwGrowBy * m_dwGrowBy;
    if (rounded > UINT_MAX) rounded = need;
    return m_Buffer.SetSize(static_cast<unsigned>(rounded));
}

void CEMMemArchive::AdjustArchiveSize() {
    if (static_cast<unsigned>(m_nPosition) > m_dwArchiveSize) {
        m_dwArchiveSize = static_cast<unsigned>(m_nPosition);
    }
}

void CEMMemArchive::ForgetExtBuffer() {
    if (m_bOwnExt) delete[] m_pExtBuffer;
    m_pExtBuffer = nullptr;
    m_dwExtLen = 0;
    m_bOwnExt = 0;
    m_bUseExt = 0;
}
