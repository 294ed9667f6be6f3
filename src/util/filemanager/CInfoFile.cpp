/*
 * Stores and reloads a cached file's description and block table as two length-prefixed records
 * behind a four-byte flag. The block table starts where the description ends, so its position
 * depends on m_fileInfoLen, which a successful write or read of the description sets. The
 * description therefore has to be handled first on each object. Lengths go through PutLe32 and
 * GetLe32, which fix the byte order on disk whatever the host's is.
 */
#include "util/filemanager/CInfoFile.h"

#include <cstring>

#include "util/h/RtDebug.h"

namespace {
// The lowest byte goes first: 300, or 0x12C, is stored as 2C 01 00 00.
void PutLe32(unsigned char* aBytes, unsigned int aValue) {
    for (int i = 0; i < 4; ++i) aBytes[i] = static_cast<unsigned char>(aValue >> (8 * i));
}

unsigned int GetLe32(const unsigned char* aBytes) {
    // The top byte is made unsigned before the shift, since 0x80 or more shifted by 24 would not
    // fit a signed int.
    return aBytes[0] | aBytes[1] << 8 | aBytes[2] << 16 | static_cast<unsigned>(aBytes[3]) << 24;
}

void AssertSucceeded(int aLine) {
    RT_ERROR_TRACE(__FILE__ << ":" << aLine << " Assert failed: RT_SUCCEEDED(ret)");
}
}  // namespace

const CRtString CInfoFile::FileFlag("IFSD");

CInfoFile::CInfoFile(const CRtString& aPath) : CDiskFile(aPath), m_fileInfoLen(0) {}

int CInfoFile::WriteFileInfo(const unsigned char* aPayload, unsigned int aLength) {
    unsigned char length[4];
    PutLe32(length, aLength);
    int rv =
        WriteData(reinterpret_cast<const unsigned char*>(FileFlag.data()), 0, FileInfoOffset, 0);
    if (rv == RT_OK) rv = WriteData(length, FileInfoOffset, sizeof(length), 0);
    if (rv == RT_OK) rv = WriteData(aPayload, FileInfoOffset + 4, aLength, 1);
    if (rv != RT_OK) {
        AssertSucceeded(__LINE__);
        return rv;
    }
    // Updated only after all three writes succeeded, so a failure keeps the previous length.
    m_fileInfoLen = aLength;
    return RT_OK;
}

int CInfoFile::WriteBlockInfo(const unsigned char* aPayload, unsigned int aLength) {
    if (m_fileInfoLen == 0) {
        RT_ERROR_TRACE(__FILE__ << ":" << __LINE__ << " Assert failed: m_fileInfoLen >0");
        return RT_ERROR_INVALID_STATE;
    }
    // With a 100-byte description the table's length sits at 4 + 4 + 100 = 108 and its bytes start
    // at 112. The sum is 64-bit so that a large length cannot wrap.
    long long offset = FileInfoOffset + 4 + static_cast<long long>(m_fileInfoLen);
    unsigned char length[4];
    PutLe32(length, aLength);
    int rv = WriteData(length, offset, sizeof(length), 0);
    if (rv != RT_OK) {
        AssertSucceeded(__LINE__);
        return rv;
    }
    return WriteData(aPayload, offset + 4, aLength, 1);
}

int CInfoFile::ReaddFileInfo(unsigned char* aBuffer, unsigned int& aLength) {
    // Only four bytes are read into the zeroed array, so the flag is always terminated when it
    // becomes a string.
    unsigned char header[16] = {0};
    unsigned int count = FileInfoOffset;
    int rv = ReaddData(header, 0, count);
    if (rv != RT_OK) {
        AssertSucceeded(__LINE__);
        return rv;
    }
    CRtString text(reinterpret_cast<const char*>(header));
    if (text != FileFlag) {
        RT_ERROR_TRACE_THIS(
            "CInfoFile::ReaddFileInfo. not sdinfo file! readFileHeader=" << RtPeerText(text));
        return RT_ERROR_INVALID_STATE;
    }
    unsigned char length[4];
    count = sizeof(length);
    rv = ReaddData(length, FileInfoOffset, count);
    if (rv != RT_OK) {
        AssertSucceeded(__LINE__);
        return rv;
    }
    unsigned int fileInfoLen = GetLe32(length);
    unsigned int capacity = aLength;
    // The length is reported before the capacity check, so a refused caller learns what size it
    // needs. The check must come before the read, which would otherwise overrun aBuffer.
    aLength = fileInfoLen;
    if (fileInfoLen > capacity) {
        RT_ERROR_TRACE_THIS("CInfoFile::ReaddFileInfo. file info too long, len="
                            << fileInfoLen << " capacity=" << capacity);
        return RT_ERROR_INVALID_STATE;
    }
    rv = ReaddData(aBuffer, FileInfoOffset + 4, fileInfoLen);
    if (rv != RT_OK) {
        AssertSucceeded(__LINE__);
        return rv;
    }
    m_fileInfoLen = fileInfoLen;
    return RT_OK;
}

int CInfoFile::ReaddBlockInfo(unsigned char* aBuffer, unsigned int& aLength) {
    long long offset = FileInfoOffset + 4 + static_cast<long long>(m_fileInfoLen);
    unsigned char length[4];
    unsigned int count = sizeof(length);
    int rv = ReaddData(length, offset, count);
    if (rv != RT_OK) {
        AssertSucceeded(__LINE__);
        return rv;
    }
    unsigned int blockInfoLen = GetLe32(length);
    // A buffer that is too small still gives RT_OK with nothing copied, so the caller must compare
    // aLength with its capacity. For a 48-byte table, capacity 0 returns just 48.
    if (aLength >= blockInfoLen) {
        rv = ReaddData(aBuffer, offset + 4, blockInfoLen);
        if (rv != RT_OK) {
            AssertSucceeded(__LINE__);
            return rv;
        }
    }
    aLength = blockInfoLen;
    return RT_OK;
}
