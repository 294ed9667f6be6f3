/*
 * Queues media-play packages and thins them out when sending falls behind. Push filters a package
 * by the wait and congestion states, queues it, and runs CheckDrop once a frame is closed.
 * CheckDrop turns congestion on; Push or Clear turns it off.
 */
#include "Common/BrenSessionCommon/videobuffer/CMPBuffer.h"

#include "Common/BrenSessionCommon/videobuffer/VideoBufferAssert.h"

CMPBuffer::CMPBuffer() : m_congestion(false), m_congestionFrameCount(0) {
    RT_INFO_TRACE_THIS("CMPBuffer::CMPBuffer, ");
}

CMPBuffer::~CMPBuffer() { RT_INFO_TRACE_THIS("CMPBuffer::~CMPBuffer, "); }

void CMPBuffer::Push(CDataPackage* apackage) {
    VIDEOBUFFER_ASSERTE_RETURN_VOID(apackage);
    if (m_bWaitFirstIFrame) {
        if (!CIsMPIFrame()(apackage) || !apackage->IsTheFirstPackage()) {
            RT_INFO_TRACE_THIS(
                "CMPBuffer Push, not expect first i frame, cur pkg: " << apackage->DumpInfo(true));
            delete apackage;
            return;
        }
        m_bWaitFirstIFrame = false;
    }
    if (m_congestion) {
        if (apackage->IsTheLastPackage()) {
            // The counts do not yet include the frame being closed. P frames discarded below still
            // advance the tally, and one closing package that meets a longer queue sets it back to
            // 0.
            bool shortQueue = m_frameSize <= 3 && m_iFrameSize <= 1;
            m_congestionFrameCount = shortQueue ? m_congestionFrameCount + 1 : 0;
        }
        if (!apackage->IsIFrame()) {
            delete apackage;
            return;
        }
        // Only a key frame package gets here, so the eleventh short-queue frame in a row ends
        // congestion only if it is a key frame; otherwise the next key frame package does.
        if (m_congestionFrameCount > 10) {
            m_congestionFrameCount = 0;
            m_congestion = false;
        }
    }
    m_buffPackages.push_back(apackage);
    if (!apackage->IsTheLastPackage()) return;
    CountIn(apackage);
    // Must stay last: the walks delete queued packages, and apackage is now one of them.
    CheckDrop();
}

void CMPBuffer::Clear() {
    CDropBuffer::Clear();
    m_congestion = false;
    m_congestionFrameCount = 0;
}

void CMPBuffer::CheckDrop() {
    if (m_congestion) {
        if (m_iFrameSize > 3) DropAllFrame(1);
        return;
    }
    if (m_frameSize > 20 && m_iFrameSize >= 1) {
        // On before the walk, so that a count reset during it leaves the buffer as Clear made it.
        m_congestion = true;
        DropPFrame(11);
    }
}

void CMPBuffer::DropPFrame(int n) {
    DropPFramesBeforeNewestIFrame<CIsMPIFrame, CIsMPPFrame>(static_cast<uint16_t>(n));
}

void CMPBuffer::DropAllFrame(int n) {
    RT_WARNING_TRACE_THIS("CMPBuffer DropAllFrame, drop i frame until "
                          << n << " i frame: " << DropSummary());
    DropFramesBeforeIFrames(static_cast<uint16_t>(n));
}
