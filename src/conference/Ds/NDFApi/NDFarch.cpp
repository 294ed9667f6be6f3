#include <climits>

#include "conference/Ds/NDFApi/NDFArchive.h"

namespace {
const unsigned kInitialSize = 256;
const unsigned kGrowBy = 4096;
}  // namespace

unsigned CNDFArchive::BytesLeft() {
    unsigned size = GetArchiveSize();
    long position = Tell();
    if (position < 0) return size;
    return static_cast<unsigned long>(position) < size ? size - static_cast<unsigned>(position) : 0;
}

CNDFMemArchive::CNDFMemArchive()
    : m_Buffer(kInitialSize),
      m_lCurrentPos(0),
      m_pExtBuffer(nullptr),
      m_dwExtLength(0),
      m_bOwnsExt(0),
      m_bExternal(0),
      m_dwArchiveSize(0),
      m_dwGrowBy(kGrowBy) {}

CNDFMemArchive::CNDFMemArchive(unsigned char* buffer, unsigned length, unsigned char owns)
    : m_Buffer(kInitialSize),
      m_lCurrentPos(0),
      m_pExtBuffer(buffer),
      m_dwExtLength(buffer ? length : 0),
      m_bOwnsExt(buffer ? owns : 0),
      m_bExternal(buffer ? 1 : 0),
      m_dwArchiveSize(buffer ? length : 0),
      m_dwGrowBy(kGrowBy) {}

CNDFMemArchive::~CNDFMemArchive() {
    if (m_bOwnsExt) delete[] m_pExtBuffer;
}

void CNDFMemArchive::LeaveExternal() {
    if (m_bOwnsExt) delete[] m_pExtBuffer;
    m_pExtBuffer = nullptr;
    m_dwExtLength = 0;
    m_bOwnsExt = 0;
    m_bExternal = 0;
}

int CNDFMemArchive::Reserve(unsigned size) {
    if (m_bExternal) {
        if (m_dwExtLength >= size) return 1;
        if (!m_Buffer.SetSize(size)) return 0;
        memcpy(m_Buffer.GetHead(), m_pExtBuffer, m_dwExtLength);
        LeaveExternal();
        return 1;
    }
    if (m_Buffer.GetSize() >= size) return 1;
    unsigned long long rounded =
        (static_cast<unsigned long long>(size) + m_dwGrowBy - 1) / m_dwGrowBy * m_dwGrowBy;
    if (rounded > UINT_MAX) rounded = size;
    return m_Buffer.SetSize(static_cast<unsigned>(rounded));
}

void CNDFMemArchive::AdjustArchiveSize() {
    if (m_lCurrentPos > static_cast<long>(m_dwArchiveSize)) {
        m_dwArchiveSize = static_cast<unsigned>(m_lCurrentPos);
    }
}

unsigned CNDFMemArchive::Write(unsigned char* data, unsigned length) {
    if (!data || !length) return 0;
    unsigned long long end = static_cast<unsigned long long>(m_lCurrentPos) + length;
    if (end > UINT_MAX || !Reserve(static_cast<unsigned>(end))) return 0;
    memmove(GetBuffer() + m_lCurrentPos, data, length);
    m_lCurrentPos = static_cast<long>(end);
    AdjustArchiveSize();
    return length;
}

unsigned CNDFMemArchive::Read(unsigned char* data, unsigned length) {
    if (!data || !length) return 0;
    unsigned left = BytesLeft();
    unsigned count = length < left ? length : left;
    if (count) memcpy(data, GetBuffer() + m_lCurrentPos, count);
    m_lCurrentPos += count;
    return count;
}

long CNDFMemArchive::Seek(CNDFSeekType mode, long offset) {
    long long target = m_lCurrentPos;
    switch (mode) {
        case NDF_SEEK_BEGIN:
            target = offset;
            break;
        case NDF_SEEK_CURRENT:
            target = static_cast<long long>(m_lCurrentPos) + offset;
            break;
        case NDF_SEEK_END:
            target = static_cast<long long>(m_dwArchiveSize) + offset;
            break;
    }
    if (target < 0) target = 0;
    if (target > INT_MAX) target = INT_MAX;
    // The size follows the position, so storage must back it: the new bytes read as zero.
    if (target > static_cast<long long>(m_dwArchiveSize) &&
        !Reserve(static_cast<unsigned>(target))) {
        target = m_dwArchiveSize;
    }
    m_lCurrentPos = static_cast<long>(target);
    AdjustArchiveSize();
    return m_lCurrentPos;
}
