#ifndef AS_BROWSER_THREAD_H
#define AS_BROWSER_THREAD_H

#include <atomic>

#include "util/framework/RtThread.h"
#include "util/h/RtMutex.h"

class CRtCodecQueue;
class CRtH264Codec;
class IASSink;

// The viewer's decoding thread: takes each queued frame from the codec queue, decodes it with
// the sharing codec and hands the picture to the client's sink, on this thread. It waits on
// the queue while nothing is queued instead of polling it. The viewer (main thread) sets its
// flags, which it reads at the next turn, and stops it; a turn holds the turn mutex from the
// read to the sink's return, so Stop, and the viewer's re-initialisation of the codec, wait for
// a turn in progress rather than change what the sink is reading.
class AsBrowserThread : public CRtThread {
public:
    // A read takes at most this much of a frame; longer frames are cut.
    static constexpr int kReadCapacity = 1048576;
    // A waiting turn looks at its flags again after this long.
    static constexpr int kWaitMilliseconds = 100;

    AsBrowserThread();
    ~AsBrowserThread() override;

    void SetBrowserSink(IASSink* aSink) { m_sink.store(aSink, std::memory_order_release); }
    void SetH323UserInside(bool aInside) { m_h323UserInside = aInside; }
    void SetHardDecode(bool aHard) { m_hardDecode = aHard; }
    void SetExitThreadFlag(int aFlag) { m_exit = aFlag; }
    bool IsRun() const { return !m_stopped.load(std::memory_order_acquire); }
    // Held for the whole of a decode turn.
    CRtMutexThread& TurnMutex() { return m_turnMutex; }

    void OnThreadInit() override;
    void OnThreadRun() override;
    // Also what the exit sequence calls, so the thread's loop ends before it is joined.
    RtResult Stop(CRtTimeValue* aTimeout = nullptr) override;

private:
    void CustomProc();

    std::atomic<bool> m_stopped{true};
    std::atomic<bool> m_hardDecode{true};
    std::atomic<bool> m_h323UserInside{false};
    bool m_reportedMode = false;  // the decoding thread's
    CRtMutexThread m_turnMutex;
    CRtH264Codec* m_codec;   // process-wide, not owned
    CRtCodecQueue* m_queue;  // process-wide, not owned
    std::atomic<IASSink*> m_sink{nullptr};
    std::atomic<int> m_exit{1};
};

#endif
