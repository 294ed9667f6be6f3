/*
 * Queues one channel's video packages and thins the queue when frames pile up. Push works in a
 * fixed order: it waits for a key frame, updates the SI and congestion states, queues the package,
 * checks the frame order and, on a closing package only, counts the frame and calls CheckDrop.
 * Congestion starts in CheckDrop and ends in Push or Clear. Packages must arrive in sending order,
 * because each is given its predecessor's timestamp.
 */
#include "Common/BrenSessionCommon/videobuffer/CVideoBuffer.h"

#include <cstdio>

#include "Common/BrenSessionCommon/videobuffer/CVideoBufferMgt.h"
#include "Common/BrenSessionCommon/videobuffer/CVideoPackage.h"
#include "Common/BrenSessionCommon/videobuffer/VideoBufferAssert.h"

namespace {

const unsigned kDataFlagSI = 8;

bool IsP0P1(const CDataPackage* aPackage) { return CIsP0P1Frame()(aPackage); }

}  // namespace

CVideoBuffer::CVideoBuffer(CVideoBufferMgt& aManager)
    : m_manager(aManager),
      m_prevTimestamp(0),
      m_countOneFrame(0),
      m_congestion(false),
      m_congestionFrameCount(0),
      m_drop(aManager.GetDropFrame()),
      m_siPackageCount(0),
      m_nextIsFirst(true) {
    RT_INFO_TRACE_THIS("CVideoBuffer::CVideoBuffer, ");
}

CVideoBuffer::~CVideoBuffer() {
    RT_INFO_TRACE_THIS("CVideoBuffer::~CVideoBuffer, pdu=" << m_buffPackages.size());
}

void CVideoBuffer::Push(CDataPackage* apackage) {
    VIDEOBUFFER_ASSERTE_RETURN_VOID(apackage);
    CVideoPackage* package = dynamic_cast<CVideoPackage*>(apackage);
    if (!package) {
        // Only the video session pushes here; another kind has no timestamp to order by.
        VIDEOBUFFER_ASSERT_TEXT("dynamic_cast<CVideoPackage*>(apackage)");
        delete apackage;
        return;
    }
    package->SetPrevTimestamp(m_prevTimestamp);

    if (m_bWaitFirstIFrame) {
        if (!package->IsIFrame() || !package->IsTheFirstPackage()) {
            RT_INFO_TRACE_THIS("CVideoBuffer Push, not expect first i frame, cur pkg: "
                               << package->DumpInfo(true));
            delete package;
            return;
        }
        m_bWaitFirstIFrame = false;
    }

    if (m_manager.GetDropFrame()) {
        if (package->GetDataFlag() == kDataFlagSI) {
            // The queue size does not yet include this package: if 5 are queued and this is the
            // fifth SI package counted, dropping stops. The count starts again at 0 only when
            // another kind of package turns dropping back on, or in Clear.
            if (m_drop && ++m_siPackageCount >= m_buffPackages.size()) {
                RT_INFO_TRACE_THIS(
                    "CVideoBuffer Push, buffer if fill with si other frame, stop drop frame!");
                m_drop = false;
            }
        } else if (!m_drop) {
            RT_INFO_TRACE_THIS(
                "CVideoBuffer Push, receive si other frame, begin drop frame! "
                "frameType="
                << package->GetDataFlag());
            m_drop = true;
            m_siPackageCount = 0;
        }

        if (m_congestion) {
            if (package->IsTheLastPackage()) {
                // Judged before this frame is queued, and also for P0/P1 frames about to be
                // discarded. One closing package that meets a longer queue restarts the tally.
                bool shortQueue = m_frameSize <= 3 && m_iFrameSize <= 1;
                m_congestionFrameCount = shortQueue ? m_congestionFrameCount + 1 : 0;
            }
            if (m_congestionFrameCount > 10 && package->IsIFrame()) {
                RT_INFO_TRACE_THIS("CVideoBuffer Congestion, cancel in push!");
                m_congestionFrameCount = 0;
                m_congestion = false;
            }
            // Congestion is turned on only after a closing package, so discarding begins between
            // frames. Returning here leaves m_countOneFrame and m_nextIsFirst alone, so the order
            // check sees only packages that are kept.
            if (IsP0P1(package)) {
                // Still the reference for the next package's frame start.
                m_prevTimestamp = package->GetTimestamp();
                delete package;
                return;
            }
        }
    }

    ++m_countOneFrame;
    m_prevTimestamp = package->GetTimestamp();
    m_buffPackages.push_back(package);

    // The package is already queued, so Clear deletes it with the rest; the log line has to come
    // first, and nothing may use the package afterwards. The stream then resumes at the next key
    // frame.
    if (m_nextIsFirst != package->IsTheFirstPackage()) {
        RT_WARNING_TRACE_THIS("CVideoBuffer Push, clear, check error. " << DumpInfo()
                                                                        << package->DumpInfo(true));
        Clear();
        return;
    }

    if (!package->IsTheLastPackage()) {
        m_nextIsFirst = false;
        return;
    }
    package->SetFrameCount(m_countOneFrame);
    // The closing package now carries the total: in a frame of three packages the third is given
    // 3, and the next frame counts from 0.
    m_countOneFrame = 0;
    m_nextIsFirst = true;
    CountIn(package);
    if (m_drop) CheckDrop();
}

void CVideoBuffer::Clear() {
    CDropBuffer::Clear();
    m_prevTimestamp = 0;
    m_countOneFrame = 0;
    m_congestion = false;
    m_congestionFrameCount = 0;
    m_drop = true;
    m_siPackageCount = 0;
    m_nextIsFirst = true;
}

CRtString CVideoBuffer::DumpInfo() {
    char text[512];
    snprintf(text, sizeof(text),
             " Video: prevTimestamp-%d countOneFrame-%d congestion=%d congestionFrameCount=%d "
             "drop=%d siPackageCount=%d pushPackage=%s nextIsFirst=%d",
             static_cast<int>(m_prevTimestamp), m_countOneFrame, m_congestion ? 1 : 0,
             static_cast<int>(m_congestionFrameCount), m_drop ? 1 : 0,
             static_cast<int>(m_siPackageCount), "", m_nextIsFirst ? 1 : 0);
    return CDropBuffer::DumpInfo() + text;
}

void CVideoBuffer::CheckDrop() {
    if (!m_congestion) {
        // The 31st queued frame starts congestion. The thresholds below apply only from the next
        // closed frame that is kept.
        if (m_frameSize > 30) {
            // On before the walk, so that a count reset during it leaves the buffer as Clear
            // made it.
            m_congestion = true;
            DropAllP0P1Frame();
        }
        return;
    }
    if (m_frameSize > 12 && m_iFrameSize >= 1) {
        // With 13 frames queued, 3 key frames lead to DropAllFrame, while 1 or 2 lead to removing
        // P frames only.
        if (m_iFrameSize > 2)
            DropAllFrame(1);
        else
            DropAllPFrame(8);
    }
}

void CVideoBuffer::DropAllP0P1Frame() {
    // Starting at the first whole P0/P1 frame keeps the rest of a partly sent one in the queue, so
    // a frame already begun can be finished.
    PackagesType::iterator start =
        FirstCompleteFrame(m_buffPackages.begin(), m_buffPackages.end(), CIsP0P1Frame());
    DropFrame(start, CIsP0P1Frame(), CIsReserveFrameByEndIterator(*this, 0));
}

void CVideoBuffer::DropAllFrame(int n) {
    RT_WARNING_TRACE_THIS("CVideoBuffer DropAllFrame, drop all frame until "
                          << n << " i frame: " << DropSummary());
    // A partly sent key frame at the front still counts as a queued key frame, yet the walk
    // never reaches it: keep one whole key frame besides it.
    if (n == 1 && !m_buffPackages.empty() && m_buffPackages.front()->IsIFrame() &&
        !m_buffPackages.front()->IsTheFirstPackage()) {
        // Take a partly sent key frame followed by two whole ones, a count of 3. With n at 1 the
        // count is still 2 when the walk reaches the last key frame, so that would go too; with n
        // at 2 the walk stops there.
        n = 2;
    }
    DropFramesBeforeIFrames(static_cast<uint16_t>(n));
}

void CVideoBuffer::DropAllPFrame(int n) {
    // Older key frames met on the way to the front do not match CIsPFrame and are stepped over, so
    // the queue can stay above n when P frames are few.
    DropPFramesBeforeNewestIFrame<CIsIFrame, CIsPFrame>(static_cast<uint16_t>(n));
}
