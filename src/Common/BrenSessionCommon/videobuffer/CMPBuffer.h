#ifndef CMP_BUFFER_H
#define CMP_BUFFER_H

#include <cstdint>

#include "Common/BrenSessionCommon/videobuffer/CDropBuffer.h"

// The media-play session's send queue. It waits for a key frame to start; past 20 queued frames
// it drops P frames before the newest key frame and enters congestion, in which it keeps only
// key frames and, above 3 of them, drops all but the newest, until the queue stays short for a
// while.
//
// No lock: used by the media-play session on the thread that runs its sends.
class CMPBuffer : public CDropBuffer {
public:
    CMPBuffer();
    ~CMPBuffer() override;

    // Takes over a media-play package; may delete it at once (no key frame yet, a P package in
    // congestion).
    void Push(CDataPackage* apackage) override;
    void Clear() override;

protected:
    void CheckDrop();
    void DropPFrame(int n);
    // Everything before the newest n key frames; a partly sent key frame at the front is one.
    void DropAllFrame(int n);

private:
    bool m_congestion;
    uint32_t m_congestionFrameCount;
};

#endif
