/*
 * Keeps one decoder thread per video channel and routes incoming RTP packets to it. NewThread
 * creates or resumes a channel's thread, InsertPacket feeds it, StopThread pauses it and
 * KillThread ends and removes it. The map is guarded by m_mutex, and the manager owns the threads
 * in it until they are destroyed.
 */
#include "conference/Video/CVideoThreadManager.h"

#include <cstdint>
#include <new>

#include "conference/Video/CVideoDecoderThread.h"
#include "util/h/RtDebug.h"

using Guard = CRtMutexGuardT<CRtMutexThread>;

CVideoThreadManager::~CVideoThreadManager() { KillAllThread(); }

// Does no locking: callers must hold m_mutex. Where long is 64 bits, the cast maps 0x100000005 to
// key 5, matching the key used for storing.
CVideoDecoderThread* CVideoThreadManager::Find(unsigned long channel) {
    // Channel ids are 32-bit wherever they travel.
    auto it = m_threads.find(static_cast<uint32_t>(channel));
    return it == m_threads.end() ? nullptr : it->second;
}

void CVideoThreadManager::NewThread(unsigned long channel, IVideoSink* sink) {
    Guard guard(m_mutex);
    // An existing thread is resumed and keeps the sink it was created with.
    if (CVideoDecoderThread* existing = Find(channel)) {
        existing->Resum();
        return;
    }
    CVideoDecoderThread* thread = new (std::nothrow) CVideoDecoderThread(channel, sink);
    if (!thread) return;
    m_threads[static_cast<uint32_t>(channel)] = thread;
    if (RT_FAILED(thread->NewThread()))
        RT_ERROR_TRACE("CVideoThreadManager::NewThread, cannot start, channel=" << channel);
}

void CVideoThreadManager::InsertPacket(unsigned long channel, const unsigned char* bytes,
                                       int length) {
    Guard guard(m_mutex);
    CVideoDecoderThread* thread = Find(channel);
    if (!thread) {
        RT_INFO_TRACE("Unable to Instert the packet");
        return;
    }
    thread->InsertPacket(channel, bytes, length);
}

void CVideoThreadManager::StopThread(unsigned long channel) {
    Guard guard(m_mutex);
    if (CVideoDecoderThread* thread = Find(channel)) thread->Pause();
}

void CVideoThreadManager::SetHardDecoder(unsigned long channel, bool on) {
    Guard guard(m_mutex);
    if (CVideoDecoderThread* thread = Find(channel)) thread->SetHardDecoder(on);
}

void CVideoThreadManager::KillThread(unsigned long channel) {
    Guard guard(m_mutex);
    auto it = m_threads.find(static_cast<uint32_t>(channel));
    if (it == m_threads.end()) return;
    DestoryThread(it->second);
    m_threads.erase(it);
}

void CVideoThreadManager::KillAllThread() {
    Guard guard(m_mutex);
    for (auto& entry : m_threads) DestoryThread(entry.second);
    m_threads.clear();
}

// The lock covers the lookup only; the pointer is valid until the channel's thread is killed.
CVideoDecoderThread* CVideoThreadManager::FindThread(unsigned long channel) {
    Guard guard(m_mutex);
    return Find(channel);
}

// The order matters: ask the loop to stop, give it a bounded wait, then destroy. Callers hold
// m_mutex, so InsertPacket cannot reach a thread that is being taken down.
void CVideoThreadManager::DestoryThread(CVideoDecoderThread* thread) {
    constexpr int kEndPatienceMs = 100;
    thread->Stop();
    thread->WaitForLoopEnd(kEndPatienceMs);
    thread->Destory(0);
}
