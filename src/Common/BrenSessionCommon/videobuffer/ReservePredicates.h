#ifndef RESERVE_PREDICATES_H
#define RESERVE_PREDICATES_H

#include <cstdint>

#include "Common/BrenSessionCommon/videobuffer/PackagesType.h"

class CDropBuffer;

// Where a drop walk must stop. Each is asked at every position of the walk and reads the
// buffer's counts at that moment, so the drops already made in the same walk count. Every one
// also stops where the walk runs out of queue, so that no walk reads past either end.
class CIsReserveFrame {
public:
    CIsReserveFrame(CDropBuffer& aBuffer, uint16_t aReserve)
        : m_buffer(aBuffer), m_reserve(aReserve) {}

    // At most n frames are queued.
    bool IsReserveFrame() const;
    // The package there is a key frame's and at most n key frames are queued.
    bool IsReserveIFrame(PackagesType::iterator aPosition) const;

protected:
    CDropBuffer& m_buffer;
    uint16_t m_reserve;
};

// Front to back: stops at the end, or where a frame opens while at most n frames are queued.
class CIsReserveFrameByEndIterator : public CIsReserveFrame {
public:
    using CIsReserveFrame::CIsReserveFrame;
    bool operator()(PackagesType::iterator aPosition) const;
};

// Front to back: stops at the end, or where a key frame opens while at most n key frames are
// queued.
class CIsReserveIFrameByEndIterator : public CIsReserveFrame {
public:
    using CIsReserveFrame::CIsReserveFrame;
    bool operator()(PackagesType::iterator aPosition) const;
};

// Back to front: stops past the front, or at a frame's last package (where the walk meets the
// next frame) while at most n frames are queued.
class CIsReserveFrameByRevEndIterator : public CIsReserveFrame {
public:
    using CIsReserveFrame::CIsReserveFrame;
    bool operator()(PackagesType::reverse_iterator aPosition) const;
};

// Back to front: stops at the package with the end sequence, or as the one above.
class CIsReserveFrameByEndSequence : public CIsReserveFrame {
public:
    CIsReserveFrameByEndSequence(CDropBuffer& aBuffer, uint16_t aReserve, uint16_t aEndSequence)
        : CIsReserveFrame(aBuffer, aReserve), m_endSequence(aEndSequence) {}
    bool operator()(PackagesType::reverse_iterator aPosition) const;

private:
    uint16_t m_endSequence;
};

#endif
