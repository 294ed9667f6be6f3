#ifndef C_VIDEO_ENCODER_THREAD_H
#define C_VIDEO_ENCODER_THREAD_H

#include <atomic>

#include "conference/H264Encode/CaptureChannelSink.h"
#include "util/framework/RtThread.h"
#include "util/h/RtConditionVariable.h"
#include "util/h/RtMutex.h"

class CVideoDataQueue;

// The video sender thread: takes the capture channel's packets on the picture thread and hands
// them, strictly in order, to the downstream sink on a thread of its own, so the camera never
// waits for the network. SendVideoRtpPacket, Stop, Resume and ClearData may be called from any
// thread; the downstream sink is called only on this thread.
class CVideoEncoderThread : public CRtThread, public CaptureChannelSink {
public:
    static constexpr int kThreadType = 5488;

    CVideoEncoderThread(unsigned long id, CaptureChannelSink* downstream);
    ~CVideoEncoderThread() override;

    RtResult NewThread();
    void SendVideoRtpPacket(const void* data, int length, SCALABILITY_PRIORITY priority) override;
    RtResult Stop(CRtTimeValue* timeout = nullptr) override;
    void Resume();
    void ClearData();

    void OnThreadRun() override;

private:
    void Signal();
    int QueuedCount();

    std::atomic<bool> m_stop;
    CVideoDataQueue* m_pQueue RT_GUARDED_BY(m_queueMutex);
    unsigned long m_id;
    CaptureChannelSink* m_pDownstream;  // not owned; outlives the thread
    CRtMutexThread m_queueMutex;        // also over the sink call
    CRtMutexThread m_wakeMutex;
    CRtConditionVariableThread m_wake;
};

#endif
