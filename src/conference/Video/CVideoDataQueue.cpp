/*
 * Keeps packet copies in arrival order behind one lock and passes ownership of a popped record to
 * the caller. Received packets are checked for channel and count, while packets to send are taken
 * without either check.
 */
#include "conference/Video/CVideoDataQueue.h"

#include <new>

#include "conference/Video/CVideoData.h"

CVideoDataQueue::CVideoDataQueue(unsigned long channel) : m_channel(channel) {}

CVideoDataQueue::~CVideoDataQueue() { ClearAllPacket(); }

void CVideoDataQueue::InsertPacket(unsigned long channel, const unsigned char* bytes,
                                   int length) {
    CRtMutexGuardT<CRtMutexThread> guard(m_mutex);
    // The newest packet gives way, not the oldest: with 300 waiting the next one is dropped and
    // those queued keep their order.
    if (channel != m_channel || static_cast<int>(m_packets.size()) >= kMaxReceived) return;
    if (CVideoData* data = new (std::nothrow) CVideoData(bytes, length, 0))
        m_packets.push_back(data);
}

void CVideoDataQueue::InsertRtpPacket(unsigned long, const unsigned char* bytes, int length,
                                      int priority) {
    CRtMutexGuardT<CRtMutexThread> guard(m_mutex);
    if (CVideoData* data = new (std::nothrow) CVideoData(bytes, length, priority))
        m_packets.push_back(data);
}

CVideoData* CVideoDataQueue::PopFrontPacket() {
    CRtMutexGuardT<CRtMutexThread> guard(m_mutex);
    if (m_packets.empty()) return nullptr;
    CVideoData* front = m_packets.front();
    // The record leaves the list before it is returned, so ClearAllPacket cannot delete what the
    // caller now owns.
    m_packets.pop_front();
    return front;
}

void CVideoDataQueue::ClearAllPacket() {
    CRtMutexGuardT<CRtMutexThread> guard(m_mutex);
    for (CVideoData* data : m_packets) delete data;
    m_packets.clear();
}

int CVideoDataQueue::Size() {
    CRtMutexGuardT<CRtMutexThread> guard(m_mutex);
    return static_cast<int>(m_packets.size());
}
