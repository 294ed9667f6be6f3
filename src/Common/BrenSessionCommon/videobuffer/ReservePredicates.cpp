/*
 * Decides at each position whether a drop walk stops, from the buffer's live counts and the frame
 * boundary there. With a reserve of 2 and three frames queued, the walk goes on until a drop
 * brings the count to 2, then stops at the next boundary, so no frame is left half dropped.
 */
#include "Common/BrenSessionCommon/videobuffer/ReservePredicates.h"

#include "Common/BrenSessionCommon/videobuffer/CDropBuffer.h"

bool CIsReserveFrame::IsReserveFrame() const { return m_buffer.GetFrameSize() <= m_reserve; }

bool CIsReserveFrame::IsReserveIFrame(PackagesType::iterator aPosition) const {
    return (*aPosition)->IsIFrame() && m_buffer.GetIFrameSize() <= m_reserve;
}

bool CIsReserveFrameByEndIterator::operator()(PackagesType::iterator aPosition) const {
    // Must come first: the end position has no package to dereference.
    if (aPosition == m_buffer.GetPackages().end()) return true;
    return CDropBuffer::IsTheFirstPackage(aPosition) && IsReserveFrame();
}

bool CIsReserveIFrameByEndIterator::operator()(PackagesType::iterator aPosition) const {
    if (aPosition == m_buffer.GetPackages().end()) return true;
    return CDropBuffer::IsTheFirstPackage(aPosition) && IsReserveIFrame(aPosition);
}

// The frame boundary met walking backward is a frame's last package, which opens the frame in
// the walk's direction.
bool CIsReserveFrameByRevEndIterator::operator()(PackagesType::reverse_iterator aPosition) const {
    if (aPosition == m_buffer.GetPackages().rend()) return true;
    return CDropBuffer::IsTheFirstPackage(aPosition) && IsReserveFrame();
}

bool CIsReserveFrameByEndSequence::operator()(PackagesType::reverse_iterator aPosition) const {
    if (aPosition == m_buffer.GetPackages().rend()) return true;
    // This stop ignores the frame count and may fall in the middle of a frame.
    if ((*aPosition)->GetSequence() == m_endSequence) return true;
    return CDropBuffer::IsTheFirstPackage(aPosition) && IsReserveFrame();
}
