#ifndef RT_UTIL_CLASSES_H
#define RT_UTIL_CLASSES_H

#include <pthread.h>

#include <functional>

#include "util/h/RtDefines.h"

// Marks the thread an object is confined to. It checks nothing: owners confine such objects to
// their thread, and the marker only records which one that is.
class CRtEnsureSingleThread {
public:
    CRtEnsureSingleThread() : m_ThreadIdOpt(pthread_self()) {}

    void EnsureSingleThread() const {}

    pthread_t Reset2CurrentThreadId() {
        m_ThreadIdOpt = pthread_self();
        return m_ThreadIdOpt;
    }

    void Reset2ThreadId(pthread_t aThreadId) { m_ThreadIdOpt = aThreadId; }

private:
    pthread_t m_ThreadIdOpt;
};

// Started/stopped state of threads, reactors, proxies and connections; read and written only by
// the owner thread recorded in m_Est, which the owner resets when it starts on its thread.
class CRtStopFlag {
public:
    CRtStopFlag() : m_bStoppedFlag(1) {}

    unsigned IsFlagStopped() const {
        m_Est.EnsureSingleThread();
        return m_bStoppedFlag;
    }

    void SetStartFlag() {
        m_Est.EnsureSingleThread();
        m_bStoppedFlag = 0;
    }

    void SetStopFlag() {
        m_Est.EnsureSingleThread();
        m_bStoppedFlag = 1;
    }

    CRtEnsureSingleThread m_Est;

private:
    unsigned m_bStoppedFlag;
};

// A read/write window over memory the caller owns; never allocates.
class CRtDataBlockNoMalloc {
public:
    CRtDataBlockNoMalloc(const char* aData, unsigned aLength);

    // Both copy what fits and return RT_ERROR_PARTIAL_DATA when fewer than aCount bytes did.
    RtResult Read(void* aDst, unsigned aCount, unsigned* aDone = nullptr);
    RtResult Write(const void* aSrc, unsigned aCount, unsigned* aDone = nullptr);

private:
    char* m_pBegin;
    char* m_pEnd;
    char* m_pCurrentRead;
    char* m_pCurrentWrite;
};

// An entry of the exit clean-up list, newest first. Entries register themselves when constructed
// and leave the list only through CleanupAll(), which destroys them all at exit.
class CRtCleanUpBase {
public:
    virtual ~CRtCleanUpBase() {}
    // Stops handing the entry out; calls already holding it may still be running.
    virtual void Withdraw() {}
    virtual void CleanUp() { delete this; }

    // Destroys every entry, the newest first. aWhileWithdrawn runs between an entry's Withdraw
    // and its CleanUp: the exit uses it to let running threads end the calls they are in.
    // The list's mutex is not held meanwhile, so a thread waited for may still make an entry,
    // which is destroyed in turn.
    static void CleanupAll(const std::function<void()>& aWhileWithdrawn = nullptr);

protected:
    CRtCleanUpBase();

private:
    CRtCleanUpBase* m_pNext;
    static CRtCleanUpBase* s_pHeader;

    CRtCleanUpBase(const CRtCleanUpBase&) = delete;
    CRtCleanUpBase& operator=(const CRtCleanUpBase&) = delete;
};

#endif
