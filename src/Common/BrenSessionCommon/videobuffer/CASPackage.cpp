#include "Common/BrenSessionCommon/videobuffer/CASPackage.h"

#include "Common/BrenSessionCommon/videobuffer/PackageBytes.h"
#include "Common/BrenSessionCommon/videobuffer/VideoBufferAssert.h"

std::atomic<uint16_t> CASPackage::m_getSequence(0);

CASPackage::CASPackage() : m_count(0), m_index(0) {}

CASPackage::CASPackage(DATA_Priority aPriority, uint32_t aDataFlag, CRtMessageBlock& aData,
                       uint8_t aCount, uint8_t aIndex)
    : CDataPackage(aPriority, aDataFlag, aData, aIndex == 0 ? GetNextSequence() : 0),
      m_count(aCount),
      m_index(aIndex) {}

uint16_t CASPackage::GetNextSequence() { return static_cast<uint16_t>(++m_getSequence); }

CASPackage* CASPackage::CreatePackage(DATA_Priority aPriority, unsigned int aDataFlag,
                                      CRtMessageBlock& aData) {
    unsigned head = PackageBytes::SessionDataHeadLength();
    // The expression is the one this check has always logged; the length is what the fields
    // read below need.
    if (aData.GetChainedLength() < head + 8 + 1 + 1) {
        VIDEOBUFFER_ASSERT_TEXT(
            "aData.GetChainedLength() >= (dwHeadLen + sizeof(BYTE) + sizeof(BYTE))");
        return nullptr;
    }
    uint8_t count = 0;
    uint8_t index = 0;
    // The two texts name the bytes the other way round; the log has always read so.
    if (!PackageBytes::Peek(aData, head + 8, &count, 1,
                            "CASPackage::CreatePackage, peek index failed. ret=") ||
        !PackageBytes::Peek(aData, head + 9, &index, 1,
                            "CASPackage::CreatePackage, peek count failed. ret=")) {
        return nullptr;
    }
    return PackageBytes::KeepIfDuplicated(new CASPackage(aPriority, aDataFlag, aData, count, index),
                                          "CASPackage::CreatePackage, duplicate data failed.");
}
