#ifndef CVIDEO_PACKAGE_H
#define CVIDEO_PACKAGE_H

#include <cstdint>

#include "Common/BrenSessionCommon/videobuffer/CDataPackage.h"

// One RTP packet of a video frame, as a session application-data PDU whose payload is the
// audio/video PDU type byte and the packet. The packet's marker bit closes the frame; a frame
// opens where the RTP timestamp changes from that of the package pushed before it, which only
// the buffer knows, so it hands the previous timestamp over at push.
class CVideoPackage : public CDataPackage {
public:
    // The shortest block a package can be read from: the header, the type byte, the first RTP
    // byte, the marker byte, the sequence and the timestamp.
    enum { MIN_PDU_LENGTH = 41 };

    CVideoPackage();
    CVideoPackage(DATA_Priority aPriority, uint32_t aDataFlag, CRtMessageBlock& aData,
                  uint16_t aSequence, uint32_t aTimestamp, int32_t aLastPackage);

    CVideoPackage& operator=(const CVideoPackage& aOther) = default;

    // A new package of the encoded PDU in `aData`, or null when the block is too short, a byte
    // cannot be read or the block cannot be duplicated.
    static CVideoPackage* CreatePackage(DATA_Priority aPriority, unsigned int aDataFlag,
                                        CRtMessageBlock& aData);

    bool IsTheLastPackage() const override { return m_lastPackage != 0; }
    bool IsTheFirstPackage() const override { return m_prevTimestamp != m_timestamp; }
    // I frames and SI frames.
    bool IsIFrame() const override { return GetDataFlag() == 7 || GetDataFlag() == 8; }
    uint16_t GetFrameCount() const override { return m_frameCount; }
    CRtString DumpInfo(bool aLong) const override;

    uint32_t GetTimestamp() const { return m_timestamp; }
    void SetPrevTimestamp(uint32_t aTimestamp) { m_prevTimestamp = aTimestamp; }
    void SetFrameCount(uint16_t aCount) { m_frameCount = aCount; }

private:
    uint32_t m_timestamp;
    uint32_t m_prevTimestamp;
    uint16_t m_frameCount;
    int32_t m_lastPackage;
};

#endif
