/*
 * Takes a video package's frame facts straight out of an encoded PDU by peeking, so the block
 * stays unread. CreatePackage checks the length, peeks marker, sequence and timestamp, and passes
 * them with the block to the constructor. The previous timestamp and frame count start at 0 and
 * hold no real value until their setters are called, so ask IsTheFirstPackage only after that.
 */
#include "Common/BrenSessionCommon/videobuffer/CVideoPackage.h"

#include <cstdio>

#include "Common/BrenSessionCommon/videobuffer/PackageBytes.h"
#include "Common/BrenSessionCommon/videobuffer/VideoBufferAssert.h"

CVideoPackage::CVideoPackage()
    : m_timestamp(0), m_prevTimestamp(0), m_frameCount(0), m_lastPackage(0) {}

CVideoPackage::CVideoPackage(DATA_Priority aPriority, uint32_t aDataFlag, CRtMessageBlock& aData,
                             uint16_t aSequence, uint32_t aTimestamp, int32_t aLastPackage)
    : CDataPackage(aPriority, aDataFlag, aData, aSequence),
      m_timestamp(aTimestamp),
      m_prevTimestamp(0),
      m_frameCount(0),
      m_lastPackage(aLastPackage) {}

CVideoPackage* CVideoPackage::CreatePackage(DATA_Priority aPriority, unsigned int aDataFlag,
                                            CRtMessageBlock& aData) {
    // Counted from head, the PDU type byte is at 0, the first RTP byte at 1, the marker byte at 2,
    // the sequence at 3 to 4 and the timestamp at 5 to 8, hence the head + 9 bytes required.
    unsigned head = PackageBytes::SessionDataHeadLength();
    // The expression is the one this check has always logged; the length is what the fields
    // read below need.
    if (aData.GetChainedLength() < head + 3 + 2 + 4) {
        VIDEOBUFFER_ASSERT_TEXT(
            "aData.GetChainedLength() >= (dwHeadLen + sizeof(WORD) + sizeof(UINT))");
        return nullptr;
    }
    unsigned char mark = 0;
    unsigned char sequence[2];
    unsigned char timestamp[4];
    if (!PackageBytes::Peek(aData, head + 2, &mark, 1,
                            "CVideoPackage::CreatePackage, peek pltmark failed. ret=") ||
        !PackageBytes::Peek(aData, head + 3, sequence, 2,
                            "CVideoPackage::CreatePackage, peek seq failed. ret=") ||
        !PackageBytes::Peek(aData, head + 5, timestamp, 4,
                            "CVideoPackage::CreatePackage, peek timestamp failed. ret=")) {
        return nullptr;
    }
    // The marker is the top bit of its byte: 0xE0 gives 1, 0x60 gives 0. A package returned here
    // is the caller's to delete.
    return PackageBytes::KeepIfDuplicated(
        new CVideoPackage(aPriority, aDataFlag, aData, PackageBytes::BigEndian16(sequence),
                          PackageBytes::BigEndian32(timestamp), (mark & 0x80) ? 1 : 0),
        "CVideoPackage::CreatePackage, duplicate data failed.");
}

CRtString CVideoPackage::DumpInfo(bool aLong) const {
    char text[512];
    if (aLong) {
        snprintf(text, sizeof(text), " %d f-%d c-%d m=%d ts=%d", GetSequence(),
                 static_cast<int>(GetDataFlag()), m_frameCount, m_lastPackage,
                 static_cast<int>(m_timestamp));
    } else {
        snprintf(text, sizeof(text), " %d", GetSequence());
    }
    return CRtString(text);
}
