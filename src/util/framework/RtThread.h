#ifndef RT_THREAD_H
#define RT_THREAD_H

#include <pthread.h>

#include <atomic>

#include "util/framework/RtThreadManager.h"
#include "util/h/RtDefines.h"

class CRtTimeValue;
class CRtEventThread;
class IRtReactor;
class IRtEventQueue;
class IRtTimerQueue;

// A framework thread: an operating-system thread (or an adopted one, for the main thread) that
// runs OnThreadRun() and is registered by type with the thread manager. Subclasses provide the
// loop, its queues and how it stops. Create, Join and Destory are called by the owner; the id
// and the stopped flag may be read from any thread.
class CRtThread {
public:
    CRtThread();

    // Takes the type, starts (or, for type 0, adopts the calling) thread and registers the
    // object. A new thread has run OnThreadInit() before this returns.
    virtual RtResult Create(int aType,
                            CRtThreadManager::TFlag aFlag = CRtThreadManager::TF_JOINABLE);
    // Starts a new operating-system thread running this object without registering it, once
    // it has run OnThreadInit(); moves the adopted main thread's loop onto a thread of its own.
    // On the adopted main thread only the thread that runs it may move it.
    virtual RtResult CreateIndirection(
        int aType, CRtThreadManager::TFlag aFlag = CRtThreadManager::TF_JOINABLE);
    virtual RtResult Stop(CRtTimeValue* aTimeout = nullptr);
    virtual void OnThreadInit();
    virtual void OnThreadRun() = 0;
    virtual IRtReactor* GetReactor();
    virtual IRtEventQueue* GetEventQueue();
    virtual IRtTimerQueue* GetTimerQueue();
    virtual ~CRtThread();

    // Waits until the thread has ended, a detached one until its loop has ended (the argument
    // is not used). Returns at once for a thread joined before or never started.
    RtResult Join(unsigned aMilliseconds = 0);
    // Unregisters and deletes the object; a detached thread that still runs deletes itself
    // when it ends instead.
    RtResult Destory(int aReason);

    pthread_t GetThreadId() const { return m_Tid.load(std::memory_order_acquire); }
    pthread_t GetThreadHandle() const { return m_Handle; }
    int GetThreadType() const { return m_Type; }
    bool IsStopped() const { return m_bStopped.load(std::memory_order_acquire) != 0; }
    // False for an adopted thread whose loop has not moved and for an object that stands for
    // another thread: nothing here runs their queues.
    bool HasStartedItsThread() const { return m_bStarted.load(std::memory_order_acquire) != 0; }

    static void* ThreadProc(void* aThread);

protected:
    void SetStopped() { m_bStopped.store(1, std::memory_order_release); }
    // Takes the type and the identity of a thread that already runs and registers this object
    // under that type; for objects that stand for another thread.
    RtResult RegisterAs(int aType, const CRtThread& aActual);

private:
    bool IsJoinable() const { return (m_Flag & CRtThreadManager::TF_JOINABLE) != 0; }
    RtResult StartThread();
    // Destory() and the end of a detached thread both call this; the second deletes the object.
    bool IsLastOfEndHandshake() { return ++m_EndHandshake == 2; }

    std::atomic<pthread_t> m_Tid;
    pthread_t m_Handle;
    int m_Type;
    int m_Flag;
    std::atomic<int> m_bStopped;
    CRtEventThread* m_pStartEvent;
    CRtEventThread* m_pEndEvent;
    int m_bRegistered;
    std::atomic<int> m_bStarted;  // this object started an operating-system thread
    int m_bJoined;
    std::atomic<int> m_EndHandshake;
};

#endif
