#ifndef CMP_PACKAGE_H
#define CMP_PACKAGE_H

#include <atomic>
#include <cstdint>

#include "Common/BrenSessionCommon/videobuffer/CDataPackage.h"

// One package of a played media file. The player writes, in its own byte order (little-endian),
// the frame's sequence identifier, this package's index in the frame and a mark on the frame's
// last package. Every package takes the next number of a counter that every media-play stream
// of the process shares.
class CMPPackage : public CDataPackage {
public:
    // The header, then three 32-bit words, a 64-bit word and a 32-bit boolean.
    enum { MIN_PDU_LENGTH = 64 };

    CMPPackage();
    CMPPackage(DATA_Priority aPriority, uint32_t aDataFlag, CRtMessageBlock& aData,
               uint32_t aSequenceID, uint32_t aIndex, int32_t aMark);

    // A new package of the encoded PDU in `aData`, or null when the block is too short, a byte
    // cannot be read or the block cannot be duplicated.
    static CMPPackage* CreatePackage(DATA_Priority aPriority, unsigned int aDataFlag,
                                     CRtMessageBlock& aData);
    // Advances the process-wide counter, wrapping from 65,535 to 0, and returns its new value.
    static uint16_t GetNextSequence();

    bool IsTheLastPackage() const override { return m_mark != 0; }
    bool IsTheFirstPackage() const override { return m_index == 0; }
    bool IsIFrame() const override { return GetDataFlag() == 11; }
    uint16_t GetFrameCount() const override { return static_cast<uint16_t>(m_index + 1); }
    CRtString DumpInfo(bool aLong) const override;

private:
    static std::atomic<uint16_t> m_getSequence;

    // The player's own frame number, kept as read; packages go by the shared counter instead.
    [[maybe_unused]] uint32_t m_sequenceID;
    uint32_t m_index;
    int32_t m_mark;
};

#endif
