#ifndef HTTP_CLIENT_WORKER_H
#define HTTP_CLIENT_WORKER_H

#include <vector>

#include "util/framework/RtThread.h"
#include "util/h/RtMutex.h"
#include "util/h/RtThreadInterface.h"

// What a site client whose time-out timer runs in the worker's timer queue hears when the worker
// goes: it must take the timer out before the queue dies.
class IHttpWorkerTimerSink {
public:
    virtual void OnWorkerStopping() = 0;

protected:
    virtual ~IHttpWorkerTimerSink() = default;
};

// The read/write thread on which every site request runs, the posting to it, and the list of
// site timers in its queue. The HTTP client owns one and makes it the process's current worker;
// site clients and their requests reach it through GetCurrent(), so they need nothing of the
// client itself. Callable from any thread: the set-up is guarded by m_Mutex; the timer list is
// touched on the worker thread only.
class CHttpClientWorker {
public:
    CHttpClientWorker();
    ~CHttpClientWorker();

    // The worker of the live HTTP client, or null before it is made and once it is gone.
    static CHttpClientWorker* GetCurrent();
    void MakeCurrent();

    int InitAsync();
    // InitAsync unless it already ran.
    int EnsureInit();
    int PostEvent2Worker(IRtEvent* aEvent);
    int PostEvent2Caller(IRtEvent* aEvent);
    bool IsWorkerThread() const;
    // Stops every site timer on the worker, then the worker thread itself.
    void Destory();

    // Worker thread only. Registering fails once the worker has begun to stop.
    bool RegisterTimedSite(IHttpWorkerTimerSink* aSite);
    void UnregisterTimedSite(IHttpWorkerTimerSink* aSite);

private:
    int InitAsync_l() RT_REQUIRES(m_Mutex);
    static int PostTo(IRtEventQueue* aQueue, IRtEvent* aEvent);
    void StopSiteTimers();
    pthread_t WorkerThreadId() const;

    int m_bInit RT_GUARDED_BY(m_Mutex);
    IRtEventQueue* m_curEventQueue RT_GUARDED_BY(m_Mutex);
    CRtThread* m_pRWThread RT_GUARDED_BY(m_Mutex);
    IRtEventQueue* m_rwtEventQueue RT_GUARDED_BY(m_Mutex);
    // Kept once the thread is let go, for the checks of calls the stopping worker still runs.
    pthread_t m_WorkerThreadId RT_GUARDED_BY(m_Mutex);
    std::vector<IHttpWorkerTimerSink*> m_TimedSites;  // worker thread only
    bool m_bSiteTimersStopped;                        // worker thread only
    mutable CRtMutexThreadRecursive m_Mutex;

    CHttpClientWorker(const CHttpClientWorker&) = delete;
    CHttpClientWorker& operator=(const CHttpClientWorker&) = delete;
};

#endif
