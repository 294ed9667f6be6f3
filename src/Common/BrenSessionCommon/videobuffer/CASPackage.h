#ifndef CAS_PACKAGE_H
#define CAS_PACKAGE_H

#include <atomic>
#include <cstdint>

#include "Common/BrenSessionCommon/videobuffer/CDataPackage.h"

// One package of a shared-desktop image. The sharing component writes, behind its data PDU's
// two 32-bit words, how many packages the frame has and this package's index in it. A frame's
// first package takes the next number of a counter that every sharing stream of the process
// shares; the others carry 0.
class CASPackage : public CDataPackage {
public:
    // The header, the two 32-bit words, the count and the index.
    enum { MIN_PDU_LENGTH = 42 };

    CASPackage();
    CASPackage(DATA_Priority aPriority, uint32_t aDataFlag, CRtMessageBlock& aData, uint8_t aCount,
               uint8_t aIndex);

    // A new package of the encoded PDU in `aData`, or null when the block is too short, a byte
    // cannot be read or the block cannot be duplicated.
    static CASPackage* CreatePackage(DATA_Priority aPriority, unsigned int aDataFlag,
                                     CRtMessageBlock& aData);
    // Advances the process-wide counter, wrapping from 65,535 to 0, and returns its new value.
    static uint16_t GetNextSequence();

    bool IsTheLastPackage() const override { return m_count == m_index + 1; }
    bool IsTheFirstPackage() const override { return m_index == 0; }
    // Key frames.
    bool IsIFrame() const override { return GetDataFlag() == 13; }
    uint16_t GetFrameCount() const override { return m_count; }

private:
    static std::atomic<uint16_t> m_getSequence;

    uint8_t m_count;
    uint8_t m_index;
};

#endif
