#ifndef C_VIDEO_DECODER_THREAD_H
#define C_VIDEO_DECODER_THREAD_H

#include <atomic>

#include "util/framework/RtThread.h"
#include "util/h/RtConditionVariable.h"
#include "util/h/RtMutex.h"

class CVideoDataQueue;
class CVideoData;
class IVideoSink;
class VPlayChannel;

// One received video channel's decoder thread: queues the channel's packets off the thread
// that receives them, reassembles and decodes them here, and gives pictures and size changes
// to the application's sink on this thread. InsertPacket, Pause, Resum, Stop and
// SetHardDecoder may be called from any thread; the play channel is touched only here.
class CVideoDecoderThread : public CRtThread {
public:
    static constexpr int kThreadType = 9858;

    CVideoDecoderThread(unsigned long channel, IVideoSink* sink);
    ~CVideoDecoderThread() override;

    RtResult NewThread();
    void InsertPacket(unsigned long channel, const unsigned char* bytes, int length);
    void Pause();
    void Resum();
    RtResult Stop(CRtTimeValue* timeout = nullptr) override;
    void SetHardDecoder(bool on) { m_hardDecoder = on; }
    // Waits at most the given time for the loop to end after Stop; true when it has.
    bool WaitForLoopEnd(int milliseconds);

    void OnThreadRun() override;

private:
    void Signal();
    int QueuedCount();
    CVideoData* PopFront();
    void Process(const CVideoData& data);
    // While a key frame is awaited, only a sequence parameter set (whole or as the first
    // FU-A fragment) lets packets through again.
    bool PassesKeyFrameWait(const CVideoData& data);
    void FreeQueue();

    std::atomic<bool> m_paused;
    CVideoDataQueue* m_pQueue RT_GUARDED_BY(m_queueMutex);
    VPlayChannel* m_pPlay;
    std::atomic<int> m_lastWidth;
    std::atomic<int> m_lastHeight;
    IVideoSink* m_pSink;  // not owned; outlives the thread
    const unsigned long m_channel;
    CRtMutexThread m_wakeMutex;
    CRtConditionVariableThread m_wake;
    CRtMutexThread m_queueMutex;
    bool m_createPlayChannel;
    std::atomic<bool> m_stop;
    std::atomic<bool> m_hardDecoder;
    std::atomic<bool> m_waitKeyFrame;
    CRtEventThread m_loopEnded;
};

#endif
