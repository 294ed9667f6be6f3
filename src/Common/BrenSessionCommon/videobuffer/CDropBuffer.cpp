/*
 * Keeps a queue of outgoing packages and two counts in step with it: the queued packages that
 * close a frame, and those among them that close a key frame. CountIn raises the counts, while
 * Erase and the DropFrame walks lower them through Erase_FrameCount. If counts and queue disagree,
 * the buffer empties itself and sets the flag that makes derived buffers wait for a key frame.
 */
#include "Common/BrenSessionCommon/videobuffer/CDropBuffer.h"

#include <cstdio>
#include <string>

#include "Common/BrenSessionCommon/videobuffer/VideoBufferAssert.h"

CDropBuffer::CDropBuffer() : m_frameSize(0), m_iFrameSize(0), m_bWaitFirstIFrame(true) {}

// The base Clear: a derived buffer is already gone by now.
CDropBuffer::~CDropBuffer() { CDropBuffer::Clear(); }

void CDropBuffer::Push(CDataPackage* package) {
    VIDEOBUFFER_ASSERTE_RETURN_VOID(package);
    CountIn(package);
    m_buffPackages.push_back(package);
}

void CDropBuffer::Erase(CDataPackage* package) {
    VIDEOBUFFER_ASSERTE_RETURN_VOID(!m_buffPackages.empty());
    VIDEOBUFFER_ASSERTE_RETURN_VOID(*m_buffPackages.begin() == package);
    // Off the queue first, so that a count reset below cannot delete it a second time.
    m_buffPackages.pop_front();
    if (package->IsTheLastPackage()) Erase_FrameCount(package);
    delete package;
}

void CDropBuffer::Clear() {
    RT_INFO_TRACE_THIS("CDropBuffer::Clear, m_buffPackages=" << m_buffPackages.size());
    for (CDataPackage* package : m_buffPackages) delete package;
    m_buffPackages.clear();
    m_frameSize = 0;
    m_iFrameSize = 0;
    m_bWaitFirstIFrame = true;
}

CDataPackage* CDropBuffer::Get() {
    return m_buffPackages.empty() ? nullptr : m_buffPackages.front();
}

CRtString CDropBuffer::DumpInfo() {
    char text[512];
    snprintf(text, sizeof(text), " Buff: f-%d i-%d pkg=%d", m_frameSize, m_iFrameSize,
             static_cast<int>(m_buffPackages.size()));
    return CRtString(text);
}

bool CDropBuffer::Erase_FrameCount(CDataPackage* aPackage) {
    // Both counts are unsigned 16-bit values, so taking one from 0 would give 65,535. A key frame
    // lowers both and needs both above 0.
    bool agree = m_frameSize > 0 && (!aPackage->IsIFrame() || m_iFrameSize > 0);
    if (!agree) {
        RT_WARNING_TRACE_THIS("CDropBuffer::Erase_FrameCount, buf: " << DumpInfo() << ",cur:"
                                                                     << aPackage->DumpInfo(true));
        // Virtual, so a derived buffer resets its own state as well. During a DropFrame walk
        // aPackage is still queued and is deleted here, which is why it is logged first.
        Clear();
        return false;
    }
    --m_frameSize;
    if (aPackage->IsIFrame()) --m_iFrameSize;
    return true;
}

void CDropBuffer::DropFramesBeforeIFrames(uint16_t aReserve) {
    PackagesType::iterator start =
        FirstCompleteFrame(m_buffPackages.begin(), m_buffPackages.end(), CIsTrue());
    DropFrame(start, CIsTrue(), CIsReserveIFrameByEndIterator(*this, aReserve));
}

CRtString CDropBuffer::DropSummary() {
    // An empty queue reports 0, as does a package whose sequence is 0; the pdu figure tells them
    // apart.
    unsigned front = m_buffPackages.empty() ? 0 : m_buffPackages.front()->GetSequence();
    unsigned back = m_buffPackages.empty() ? 0 : m_buffPackages.back()->GetSequence();
    return CRtString("frame=" + std::to_string(m_frameSize) +
                     ", iFrames=" + std::to_string(m_iFrameSize) +
                     ", pdu=" + std::to_string(m_buffPackages.size()) + " buff[" +
                     std::to_string(front) + " " + std::to_string(back) + "]");
}

void CDropBuffer::CountIn(const CDataPackage* aPackage) {
    if (!aPackage->IsTheLastPackage()) return;
    ++m_frameSize;
    if (aPackage->IsIFrame()) ++m_iFrameSize;
}
