#ifndef CVIDEO_BUFFER_H
#define CVIDEO_BUFFER_H

#include <cstdint>

#include "Common/BrenSessionCommon/videobuffer/CDropBuffer.h"

class CVideoBufferMgt;

// The send queue of one video channel. It waits for a key frame to start, checks that every
// package continues the frame order, and treats a growing number of queued frames as
// congestion: past 30 frames it gives up the P0/P1 frames and discards new ones at push until
// the queue stays short for a while; above 12 frames it drops what comes before the newest key
// frame. A stream made of SI frames only is not dropped from, since it has nothing to spare.
//
// No lock: used by the video session on the thread that runs its sends.
class CVideoBuffer : public CDropBuffer {
public:
    // Not owned; the manager outlives its buffers.
    explicit CVideoBuffer(CVideoBufferMgt& aManager);
    ~CVideoBuffer() override;

    // Takes over a video package; may delete it at once (no key frame yet, a P0/P1 package in
    // congestion), or empty the queue when it breaks the frame order.
    void Push(CDataPackage* apackage) override;
    void Clear() override;
    CRtString DumpInfo() override;

protected:
    void CheckDrop();
    void DropAllP0P1Frame();
    // Everything before the newest n key frames, a partly sent front frame kept.
    void DropAllFrame(int n);
    // P frames before the newest key frame, newest first, down to n frames.
    void DropAllPFrame(int n);

private:
    CVideoBufferMgt& m_manager;
    uint32_t m_prevTimestamp;
    uint16_t m_countOneFrame;
    bool m_congestion;
    uint32_t m_congestionFrameCount;
    bool m_drop;
    uint32_t m_siPackageCount;
    bool m_nextIsFirst;
};

#endif
