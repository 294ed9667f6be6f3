/*
 * Passes outgoing video packets to a downstream sink on a separate thread. SendVideoRtpPacket
 * queues a copy with its priority and signals; OnThreadRun sends one packet per pass until Stop
 * sets the flag. As in the decoder thread, the queue mutex is taken inside the wake mutex, so
 * Signal must be called with the queue mutex released.
 */
#include "conference/Video/CVideoEncoderThread.h"

#include <new>

#include "conference/Video/CVideoData.h"
#include "conference/Video/CVideoDataQueue.h"
#include "util/h/RtDebug.h"

using Guard = CRtMutexGuardT<CRtMutexThread>;

CVideoEncoderThread::CVideoEncoderThread(unsigned long id, CaptureChannelSink* downstream)
    : m_stop(false), m_pQueue(nullptr), m_id(id), m_pDownstream(downstream), m_wake(m_wakeMutex) {}

CVideoEncoderThread::~CVideoEncoderThread() {
    Stop();
    Guard guard(m_queueMutex);
    delete m_pQueue;
    m_pQueue = nullptr;
}

RtResult CVideoEncoderThread::NewThread() {
    RT_INFO_TRACE("CVideoEncoderThread NewThread");
    {
        Guard guard(m_queueMutex);
        delete m_pQueue;
        m_pQueue = new (std::nothrow) CVideoDataQueue(m_id);
        if (!m_pQueue) return RT_ERROR_OUT_OF_MEMORY;
    }
    m_stop = false;
    // Started without registration: the registry keeps one thread per type, and nobody looks
    // the sender up by type.
    return CreateIndirection(kThreadType, CRtThreadManager::TF_DETACHED);
}

void CVideoEncoderThread::Signal() {
    Guard guard(m_wakeMutex);
    m_wake.Signal();
}

void CVideoEncoderThread::SendVideoRtpPacket(const void* data, int length,
                                             SCALABILITY_PRIORITY priority) {
    {
        Guard guard(m_queueMutex);
        if (m_pQueue)
            m_pQueue->InsertRtpPacket(0, static_cast<const unsigned char*>(data), length, priority);
    }
    Signal();
}

RtResult CVideoEncoderThread::Stop(CRtTimeValue*) {
    // Set before the signal, so that the woken loop finds the queue empty and leaves at its while
    // test. Nothing here waits for that.
    m_stop = true;
    ClearData();
    Signal();
    return RT_OK;
}

// Leaves m_stop as it is, so it cannot revive a loop that has ended; it only makes a waiting one
// look at the queue again.
void CVideoEncoderThread::Resume() { Signal(); }

void CVideoEncoderThread::ClearData() {
    Guard guard(m_queueMutex);
    if (m_pQueue) m_pQueue->ClearAllPacket();
}

int CVideoEncoderThread::QueuedCount() {
    Guard guard(m_queueMutex);
    return m_pQueue ? m_pQueue->Size() : 0;
}

void CVideoEncoderThread::OnThreadRun() {
    while (!m_stop) {
        {
            // Tested under the wake mutex that every producer signals under, so a packet queued
            // between the test and the wait still wakes the thread.
            Guard wake(m_wakeMutex);
            if (!m_stop && QueuedCount() == 0) m_wake.Wait();
        }
        // One lock covers both the pop and the sink call, so once ClearData returns, no packet
        // queued before it is still on its way downstream. In exchange, ClearData and Stop wait
        // for a sink call in progress.
        Guard guard(m_queueMutex);
        CVideoData* data = m_pQueue ? m_pQueue->PopFrontPacket() : nullptr;
        if (!data) continue;
        if (m_pDownstream)
            m_pDownstream->SendVideoRtpPacket(data->GetData(), data->GetLength(),
                                              static_cast<SCALABILITY_PRIORITY>(data->GetPriority()));
        delete data;
    }
}
