/*
 * Decodes one channel's packets on a dedicated thread and reports pictures and size changes to the
 * sink from there. InsertPacket queues a copy and signals; OnThreadRun wakes, pops records until
 * the queue is empty and passes each to Process, which takes the hardware or the software path.
 * Pause, Resum and Stop only set atomic flags, clear the queue or signal, and the loop acts on
 * them later. Where both mutexes are needed, the wake mutex is taken first and the queue mutex
 * inside it.
 */
#include "conference/Video/CVideoDecoderThread.h"

#include <new>

#include "conference/H264Decode/VPlayChannel.h"
#include "conference/Video/CVideoData.h"
#include "conference/Video/CVideoDataQueue.h"
#include "conference/rtppac/RTPHeader.h"
#include "h/SDKInterfaces/interfaces.h"
#include "util/h/RtTimeValue.h"

using Guard = CRtMutexGuardT<CRtMutexThread>;

namespace {

constexpr int kNalSps = 7;
constexpr int kNalFuA = 28;

}  // namespace

CVideoDecoderThread::CVideoDecoderThread(unsigned long channel, IVideoSink* sink)
    : m_paused(false),
      m_pQueue(nullptr),
      m_pPlay(nullptr),
      m_lastWidth(0),
      m_lastHeight(0),
      m_pSink(sink),
      m_channel(channel),
      m_wake(m_wakeMutex),
      m_createPlayChannel(true),
      m_stop(false),
      m_hardDecoder(false),
      m_waitKeyFrame(false),
      m_loopEnded(1, 0) {}

CVideoDecoderThread::~CVideoDecoderThread() {
    FreeQueue();
    delete m_pPlay;
}

RtResult CVideoDecoderThread::NewThread() {
    {
        Guard guard(m_queueMutex);
        delete m_pQueue;
        // The loop ends at once when it finds no queue, so the queue has to exist before the
        // thread starts.
        m_pQueue = new (std::nothrow) CVideoDataQueue(m_channel);
        if (!m_pQueue) return RT_ERROR_OUT_OF_MEMORY;
    }
    m_stop = false;
    // Started without registration: the registry keeps one thread per type, and every
    // channel's decoder shares this one.
    return CreateIndirection(kThreadType, CRtThreadManager::TF_DETACHED);
}

// Call this without m_queueMutex held: the loop takes the queue mutex inside the wake mutex, and
// the reverse order could deadlock.
void CVideoDecoderThread::Signal() {
    Guard guard(m_wakeMutex);
    m_wake.Signal();
}

void CVideoDecoderThread::InsertPacket(unsigned long channel, const unsigned char* bytes,
                                       int length) {
    if (m_paused) return;
    {
        Guard guard(m_queueMutex);
        if (m_pQueue && !m_stop) m_pQueue->InsertPacket(channel, bytes, length);
    }
    Signal();
}

void CVideoDecoderThread::Pause() {
    m_paused = true;
    {
        Guard guard(m_queueMutex);
        if (m_pQueue) m_pQueue->ClearAllPacket();
    }
    Signal();
    // Packets are lost while paused, so the software path must not go on in mid-stream after
    // Resum; it waits for the next sequence parameter set.
    m_waitKeyFrame = true;
}

void CVideoDecoderThread::Resum() {
    m_paused = false;
    // Zero differs from a real size, so the first picture after resuming reports its resolution
    // again even if it has not changed.
    m_lastWidth = 0;
    m_lastHeight = 0;
}

// Only asks the loop to end and returns at once, without using the timeout; WaitForLoopEnd tells
// when it has ended.
RtResult CVideoDecoderThread::Stop(CRtTimeValue*) {
    Pause();
    m_stop = true;
    Signal();
    return RT_OK;
}

int CVideoDecoderThread::QueuedCount() {
    Guard guard(m_queueMutex);
    return m_pQueue ? m_pQueue->Size() : 0;
}

CVideoData* CVideoDecoderThread::PopFront() {
    Guard guard(m_queueMutex);
    return m_pQueue ? m_pQueue->PopFrontPacket() : nullptr;
}

void CVideoDecoderThread::FreeQueue() {
    Guard guard(m_queueMutex);
    delete m_pQueue;
    m_pQueue = nullptr;
}

bool CVideoDecoderThread::PassesKeyFrameWait(const CVideoData& data) {
    if (!m_waitKeyFrame) return true;
    RTPHeader header(const_cast<unsigned char*>(data.GetData()), data.GetLength());
    const unsigned char* payload = header.get_payload_ptr();
    // Tested before the payload bytes are read. A packet refused here leaves the wait in force.
    if (header.get_payload_size() < 3) return false;
    // The low five bits hold the unit type: 0x67 gives 7 and passes, 0x65 gives 5 and is refused.
    // For a fragment, 0x7C gives 28 and the type is in the second byte, where 0x87 gives 7 and
    // passes.
    const int type = payload[0] & 0x1F;
    if (type != kNalSps && !(type == kNalFuA && (payload[1] & 0x1F) == kNalSps)) return false;
    m_waitKeyFrame = false;
    return true;
}

void CVideoDecoderThread::Process(const CVideoData& data) {
    tagH264VideoData frame;
    // The key-frame wait does not apply on this path. A size with a zero side is not reported, and
    // an empty frame is not delivered.
    if (m_hardDecoder) {
        if (!m_pPlay->ReceivePacketAndGetOneFrameStream(data.GetData(), data.GetLength(), frame) ||
            m_paused || !m_pSink)
            return;
        if ((frame.width != m_lastWidth || frame.height != m_lastHeight) && frame.width != 0 &&
            frame.height != 0) {
            m_lastWidth = frame.width;
            m_lastHeight = frame.height;
            m_pSink->OnChangeResolution(m_channel, frame.width, frame.height);
        }
        if (frame.length != 0)
            m_pSink->OnVideoData(frame.data, frame.length, static_cast<int>(m_channel));
        return;
    }
    if (!PassesKeyFrameWait(data)) return;
    if (!m_pPlay->ReceivePacket(data.GetData(), data.GetLength(), frame) || !m_pSink) return;
    // The new size is announced before the first picture that has it, and even while paused, when
    // the picture itself is held back.
    if (frame.width != m_lastWidth || frame.height != m_lastHeight) {
        m_lastWidth = frame.width;
        m_lastHeight = frame.height;
        m_pSink->OnChangeResolution(m_channel, frame.width, frame.height);
    }
    if (!m_paused) m_pSink->OnVideoData(frame.data, frame.length, static_cast<int>(m_channel));
}

void CVideoDecoderThread::OnThreadRun() {
    for (;;) {
        {
            Guard guard(m_queueMutex);
            if (!m_pQueue) break;
        }
        if (m_createPlayChannel) {
            delete m_pPlay;
            m_pPlay = new (std::nothrow) VPlayChannel();
            if (!m_pPlay || !m_pPlay->Init(300, 300)) break;
            m_createPlayChannel = false;
        }
        {
            // Tested under the wake mutex that every producer signals under, so a packet
            // queued between the test and the wait still wakes the thread.
            Guard wake(m_wakeMutex);
            // A single wait is enough: a wake-up with nothing queued goes round the loop and tests
            // again.
            if (!m_stop && QueuedCount() == 0) m_wake.Wait();
        }
        // Decoding runs without the queue mutex, so packets can be queued meanwhile. The popped
        // record belongs to this loop.
        while (CVideoData* data = PopFront()) {
            Process(*data);
            delete data;
        }
        if (m_stop) {
            m_createPlayChannel = true;
            break;
        }
    }
    // Also reached when the play channel could not be set up. With the queue gone, InsertPacket
    // drops what still arrives. The end is signalled last, so a waiter finds the queue and the
    // play channel already released.
    FreeQueue();
    delete m_pPlay;
    m_pPlay = nullptr;
    m_loopEnded.Signal();
}

bool CVideoDecoderThread::WaitForLoopEnd(int milliseconds) {
    // Split into seconds and microseconds: 1500 gives 1 and 500000.
    CRtTimeValue limit(milliseconds / 1000, (milliseconds % 1000) * 1000);
    return m_loopEnded.Wait(&limit) == RT_OK;
}
