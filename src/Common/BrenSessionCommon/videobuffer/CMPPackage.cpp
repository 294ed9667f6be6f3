/*
 * Turns an encoded media-play PDU into a package that knows its place in its frame. CreatePackage
 * checks the length, peeks three fields behind the session data head and passes them to the
 * constructor, which duplicates the block through the base class and draws the next shared
 * sequence number.
 */
#include "Common/BrenSessionCommon/videobuffer/CMPPackage.h"

#include <cstdio>

#include "Common/BrenSessionCommon/videobuffer/PackageBytes.h"
#include "Common/BrenSessionCommon/videobuffer/VideoBufferAssert.h"

std::atomic<uint16_t> CMPPackage::m_getSequence(0);

// Index 0 with a nonzero mark makes a default package both the first and the last of its frame.
CMPPackage::CMPPackage() : m_sequenceID(0), m_index(0), m_mark(1) {}

CMPPackage::CMPPackage(DATA_Priority aPriority, uint32_t aDataFlag, CRtMessageBlock& aData,
                       uint32_t aSequenceID, uint32_t aIndex, int32_t aMark)
    : CDataPackage(aPriority, aDataFlag, aData, GetNextSequence()),
      m_sequenceID(aSequenceID),
      m_index(aIndex),
      m_mark(aMark) {}

// The increment is one atomic step, so packages built on different threads get different numbers
// until the counter wraps. The first number given out is 1.
uint16_t CMPPackage::GetNextSequence() { return static_cast<uint16_t>(++m_getSequence); }

CMPPackage* CMPPackage::CreatePackage(DATA_Priority aPriority, unsigned int aDataFlag,
                                      CRtMessageBlock& aData) {
    unsigned head = PackageBytes::SessionDataHeadLength();
    // The expression is the one this check has always logged; the length is what the fields
    // read below need.
    if (aData.GetChainedLength() < head + 8 + 4 * 3 + 8 + 4) {
        VIDEOBUFFER_ASSERT_TEXT(
            "aData.GetChainedLength() >= (dwHeadLen + sizeof(DWORD)*3 + sizeof(LONGLONG) + "
            "sizeof(BOOL))");
        return nullptr;
    }
    unsigned char sequenceID[4];
    unsigned char index[4];
    unsigned char mark[4];
    // Offsets count from the end of the head: the sequence identifier fills bytes 8 to 11, the
    // index 24 to 27 and the mark 28 to 31. The last byte read is therefore the last one that the
    // length check of head + 32 guarantees.
    if (!PackageBytes::Peek(aData, head + 8, sequenceID, 4,
                            "CMPPackage::CreatePackage, peek sequenceID failed. ret=") ||
        !PackageBytes::Peek(aData, head + 24, index, 4,
                            "CMPPackage::CreatePackage, peek index failed. ret=") ||
        !PackageBytes::Peek(aData, head + 28, mark, 4,
                            "CMPPackage::CreatePackage, peek mark failed. ret=")) {
        return nullptr;
    }
    // The constructor draws the sequence number before the duplicate is checked, so a failed
    // duplicate leaves a gap of one. The earlier returns use up no number.
    return PackageBytes::KeepIfDuplicated(
        new CMPPackage(aPriority, aDataFlag, aData, PackageBytes::LittleEndian32(sequenceID),
                       PackageBytes::LittleEndian32(index),
                       static_cast<int32_t>(PackageBytes::LittleEndian32(mark))),
        "CMPPackage::CreatePackage, duplicate data failed.");
}

CRtString CMPPackage::DumpInfo(bool aLong) const {
    char text[512];
    if (aLong) {
        snprintf(text, sizeof(text), " %d f-%d i-%d m=%d", GetSequence(),
                 static_cast<int>(GetDataFlag()), static_cast<int>(m_index), m_mark);
    } else {
        snprintf(text, sizeof(text), " %d", GetSequence());
    }
    return CRtString(text);
}
