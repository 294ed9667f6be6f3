#ifndef RT_DNS_MANAGER_H
#define RT_DNS_MANAGER_H

#include <netdb.h>

#include <list>
#include <map>
#include <vector>

#include "util/framework/RtDnsRecord.h"
#include "util/h/RtMutex.h"
#include "util/h/RtObserver.h"
#include "util/h/RtString.h"
#include "util/h/RtThreadInterface.h"
#include "util/h/RtTimerWrapper.h"
#include "util/h/RtUtilTemplates.h"

class CRtThread;

// Resolves host names to IPv4 addresses for the whole process. Lookups block, so they run one at
// a time on a thread of the manager's own (the DNS thread); requests for a name already waiting
// share its lookup; results stay cached for 3 to 6 seconds (failures are cached but never
// served); observers are told the outcome once, on their own thread. Every operation may be
// called from any thread; one lock guards the cache, the pending list, the observers and the
// DNS thread, and it is never held across a lookup or an observer call.
class CRtDnsManager : public IRtEvent, public CRtTimerWrapperSink {
public:
    // One registration: which observer waits for which name, and the thread to call it on. As
    // an event it carries the outcome to that thread.
    class CObserverAndListener : public IRtEvent {
    public:
        CObserverAndListener(CRtDnsManager* aManager, IRtObserver* aObserver,
                             CRtThread* aThreadListener, const CRtString& aHostName)
            : m_pManager(aManager),
              m_pObserver(aObserver),
              m_pThreadListener(aThreadListener),
              m_nResult(0),
              m_strHostName(aHostName) {}

        RtResult OnEventFire() override;

        CRtDnsManager* m_pManager;
        IRtObserver* m_pObserver;
        CRtThread* m_pThreadListener;
        int m_nResult;
        CRtString m_strHostName;
    };

    // The platform's reentrant lookup (gethostbyname2_r) or a stand-in with its signature.
    typedef int (*HostResolver)(const char* aName, int aFamily, hostent* aResult, char* aBuffer,
                                size_t aLength, hostent** aOut, int* aHErrno);

    static CRtDnsManager* Instance();

    // RT_OK with aRecord (one reference for the caller) when a resolved record is cached;
    // RT_ERROR_WOULD_BLOCK_IN_PROGRESS when a lookup is queued or running (the observer will be
    // told); RT_ERROR_FAILURE when none could be queued; RT_ERROR_INVALID_ARG for an observer with
    // no thread to be told on. A null aThreadListener means the calling thread.
    int AsyncResolve(CRtDnsRecord*& aRecord, const CRtString& aHostName,
                     IRtObserver* aObserver = nullptr, int aBypassCache = 0,
                     CRtThread* aThreadListener = nullptr);
    // Resolves on the calling thread: RT_OK with aRecord, or RT_ERROR_NETWORK_DNS_FAILURE.
    int SyncResolve(CRtDnsRecord*& aRecord, const CRtString& aHostName, int aBypassCache = 0);
    // RT_OK, or RT_ERROR_NOT_FOUND when the observer has no registration; a removed observer is not
    // called.
    int CancelResolve(IRtObserver* aObserver);
    // Drops the name's cached result and looks it up again: RT_ERROR_WOULD_BLOCK_IN_PROGRESS, or
    // RT_ERROR_FAILURE.
    int RefreshHost(const CRtString& aHostName);
    int GetLocalIps(CRtDnsRecord*& aRecord);
    // Stops and joins the DNS thread and forgets every record and registration.
    int Shutdown();

    // A lookup stand-in for tests (failures, blocking); null restores the platform's.
    static void SetResolverForTest(HostResolver aResolver);

    // The DNS thread's work: every pending name in turn.
    RtResult OnEventFire() override;
    // The manager is posted to its thread over and over; the queue never deletes it.
    void OnDestorySelf() override {}
    // Every 3 seconds: drops results finished more than 3 seconds ago.
    void OnTimer(CRtTimerWrapper* aId) override;

protected:
    friend class CRtSingletonT<CRtDnsManager>;
    CRtDnsManager();
    ~CRtDnsManager() override;

private:
    typedef CRtAutoPtr<CRtDnsRecord> RecordPtr;

    int FindInCache_l(const CRtString& aHostName, CRtDnsRecord*& aRecord) RT_REQUIRES(m_Mutex);
    int BeginResolve_l(CRtDnsRecord* aRecord) RT_REQUIRES(m_Mutex);
    int SpawnDnsThread_l() RT_REQUIRES(m_Mutex);
    void TryAddObserver_l(IRtObserver* aObserver, CRtThread* aThreadListener,
                          const CRtString& aHostName) RT_REQUIRES(m_Mutex);
    // Looks the record up with the lock released; 0 or the resolver's h_errno.
    int DoGetHostByName_l(CRtDnsRecord* aRecord) RT_REQUIRES(m_Mutex);
    void Resolved_l(CRtDnsRecord* aRecord, int aError) RT_REQUIRES(m_Mutex);
    void ErasePending_l(CRtDnsRecord* aRecord) RT_REQUIRES(m_Mutex);
    void NotifyObservers_l(const CRtString& aHostName, int aError) RT_REQUIRES(m_Mutex);
    // Finishes a record that could not be queued: cached as failed, nobody told.
    int QueueOrFail_l(CRtDnsRecord* aRecord) RT_REQUIRES(m_Mutex);

    // On the thread whose timer queue holds the expiry timer.
    void ScheduleExpiry_i();
    void CancelExpiry_i();

    CRtMutexThread m_Mutex;
    std::map<CRtString, RecordPtr> m_CacheRecords RT_GUARDED_BY(m_Mutex);
    std::list<RecordPtr> m_PendingRecords RT_GUARDED_BY(m_Mutex);
    std::vector<CObserverAndListener> m_Observers RT_GUARDED_BY(m_Mutex);
    CRtThread* m_pThreadDNS;
    bool m_bShutdown;
    // Runs on the network thread, which outlives every singleton: the thread that happened to
    // create the manager may end long before it.
    CRtTimerWrapper m_TimerExpired;
    CRtThread* m_pTimerThread;
};

#endif
