#ifndef C_VIDEO_THREAD_MANAGER_H
#define C_VIDEO_THREAD_MANAGER_H

#include <map>

#include "util/h/RtMutex.h"

class CVideoDecoderThread;
class IVideoSink;

// Keeps one decoder thread per received channel. Every operation holds the manager's mutex for
// its whole run, so it may be called from any thread; locks are taken manager first, then a
// thread's queue mutex, then the queue's own.
class CVideoThreadManager {
public:
    CVideoThreadManager() = default;
    ~CVideoThreadManager();

    // Resumes the channel's thread (its sink unchanged), or makes and starts one.
    void NewThread(unsigned long channel, IVideoSink* sink);
    void InsertPacket(unsigned long channel, const unsigned char* bytes, int length);
    void StopThread(unsigned long channel);
    void SetHardDecoder(unsigned long channel, bool on);
    void KillThread(unsigned long channel);
    void KillAllThread();
    CVideoDecoderThread* FindThread(unsigned long channel);

private:
    // Stops the thread, gives its loop up to 100 ms to end and releases it; a thread still
    // inside a sink call then deletes itself when it ends. The wait is bounded because that
    // call may be waiting for the very thread that tears the manager down.
    static void DestoryThread(CVideoDecoderThread* thread);
    CVideoDecoderThread* Find(unsigned long channel) RT_REQUIRES(m_mutex);

    std::map<unsigned long, CVideoDecoderThread*> m_threads RT_GUARDED_BY(m_mutex);
    CRtMutexThread m_mutex;

    CVideoThreadManager(const CVideoThreadManager&) = delete;
    CVideoThreadManager& operator=(const CVideoThreadManager&) = delete;
};

#endif
