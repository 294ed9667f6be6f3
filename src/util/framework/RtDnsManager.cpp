/*
 * Turns host names into address records, either on the calling thread or through a queue served by
 * one DNS thread. An asynchronous request that misses the cache adds a pending record and an
 * observer entry under the lock; the DNS thread looks the name up, caches the outcome, removes the
 * pending record and passes the outcome to the observers' threads. A timer on the network thread
 * drops old results. Helpers ending in _l need m_Mutex held, and two of them release it for a
 * while, so state read before such a call may have changed after it.
 */
#include "util/framework/RtDnsManager.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <vector>

#include "util/framework/RtThread.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/Bind.h"
#include "util/h/RtDebug.h"
#include "util/h/RtOwnerThread.h"

namespace {
const char kDnsTopic[] = "DnsManager";
const int kErrorHostNotResolved = 20007;
const int kQueueFailedOutcome = -1;
const long kCacheLifeSec = 3;
const size_t kFirstLookupBuffer = 2048;
const size_t kMaxLookupBuffer = 65536;

// DoGetHostByName_l reads this without the lock, possibly while another thread sets it, hence the
// atomic.
std::atomic<CRtDnsManager::HostResolver> s_pResolverForTest{nullptr};
}  // namespace

RtResult CRtDnsManager::CObserverAndListener::OnEventFire() {
    // Cancelling first makes the notification once-only: a registration cancelled meanwhile
    // is not called at all.
    if (m_pManager->CancelResolve(m_pObserver) == RT_OK) {
        m_pObserver->OnObserve(kDnsTopic, &m_nResult);
    }
    return RT_OK;
}

CRtDnsManager* CRtDnsManager::Instance() { return CRtSingletonT<CRtDnsManager>::Instance(); }

void CRtDnsManager::SetResolverForTest(HostResolver aResolver) { s_pResolverForTest = aResolver; }

namespace {
// The expiry timer's thread, for the debug checks of its calls.
[[maybe_unused]] pthread_t NetworkThreadId() {
    CRtThreadManager* manager = CRtThreadManager::Instance();
    CRtThread* network = manager ? manager->GetThread(CRtThreadManager::TT_NETWORK) : nullptr;
    // Without a network thread the caller's own id is returned, so a comparison with the current
    // thread holds.
    return network ? network->GetThreadId() : pthread_self();
}
}  // namespace

CRtDnsManager::CRtDnsManager()
    : m_pThreadDNS(nullptr), m_bShutdown(false), m_pTimerThread(nullptr) {
    RT_INFO_TRACE_THIS("CRtDnsManager::CRtDnsManager");
    m_pTimerThread = CRtThreadManager::Instance()->GetThread(CRtThreadManager::TT_NETWORK);
    IRtEventQueue* queue = m_pTimerThread ? m_pTimerThread->GetEventQueue() : nullptr;
    // The timer has to be scheduled on the thread that owns its queue, so the call is posted there
    // and not made directly.
    if (!queue || queue->PostEvent(Bind::bind(this, &CRtDnsManager::ScheduleExpiry_i)) != RT_OK) {
        RT_WARNING_TRACE_THIS(
            "CRtDnsManager::CRtDnsManager, no network thread for the expiry "
            "timer; cached results stay until replaced.");
        // Null also tells Shutdown() that there is no timer to cancel.
        m_pTimerThread = nullptr;
    }
}

CRtDnsManager::~CRtDnsManager() { Shutdown(); }

void CRtDnsManager::ScheduleExpiry_i() {
    RT_ASSERTE_OWNER_THREAD(NetworkThreadId());
    m_TimerExpired.Schedule(this, CRtTimeValue(kCacheLifeSec), 0);
}

void CRtDnsManager::CancelExpiry_i() {
    RT_ASSERTE_OWNER_THREAD(NetworkThreadId());
    m_TimerExpired.Cancel();
}

// The first call does the work, and later ones, such as the destructor's, return at once. Setting
// m_bShutdown under the lock makes BeginResolve_l refuse new lookups, so no DNS thread can be
// created after the pointer is taken here, and it ends the loop in OnEventFire after the current
// record.
int CRtDnsManager::Shutdown() {
    CRtThread* dnsThread = nullptr;
    CRtThread* timerThread = nullptr;
    {
        CRtMutexGuardT<CRtMutexThread> guard(m_Mutex);
        if (m_bShutdown) return RT_OK;
        m_bShutdown = true;
        dnsThread = m_pThreadDNS;
        m_pThreadDNS = nullptr;
        timerThread = m_pTimerThread;
        m_pTimerThread = nullptr;
    }
    // The DNS thread may be inside a lookup and takes the lock when it ends: join it with the
    // lock released, before anything it uses goes away.
    if (dnsThread) {
        dnsThread->Stop(nullptr);
        dnsThread->Join();
        dnsThread->Destory(0);
    }
    // The expiry timer lives on another thread's unlocked timer queue: cancel it there.
    if (timerThread) {
        IRtEventQueue* queue = timerThread->GetEventQueue();
        if (!queue || queue->SendEvent(Bind::bind(this, &CRtDnsManager::CancelExpiry_i)) != RT_OK) {
            // The loop has ended and its reactor is closed: nothing else touches the queue.
            CancelExpiry_i();
        }
    }
    // Both threads are dealt with by now, so clearing cannot pull a record from under a running
    // lookup of the DNS thread.
    CRtMutexGuardT<CRtMutexThread> guard(m_Mutex);
    m_Observers.clear();
    m_PendingRecords.clear();
    m_CacheRecords.clear();
    return RT_OK;
}

// On success the caller receives a reference of its own, so the record outlives its removal from
// the cache. A cached failure gives an error, which both callers treat like a miss and look the
// name up again.
int CRtDnsManager::FindInCache_l(const CRtString& aHostName, CRtDnsRecord*& aRecord) {
    auto it = m_CacheRecords.find(aHostName);
    if (it == m_CacheRecords.end()) return RT_ERROR_NOT_FOUND;
    CRtDnsRecord* record = it->second.Get();
    switch (record->m_State) {
        case CRtDnsRecord::RSV_SUCCESS:
            record->AddReference();
            aRecord = record;
            return RT_OK;
        case CRtDnsRecord::RSV_FAILED:
            return kErrorHostNotResolved;
        default:
            RT_ERROR_TRACE("CRtDnsManager::FindInCache_l, error state in m_CacheRecords aHostName="
                           << aHostName << " aRecord=" << (const void*)record
                           << " state=" << record->m_State);
            return RT_ERROR_UNEXPECTED;
    }
}

int CRtDnsManager::AsyncResolve(CRtDnsRecord*& aRecord, const CRtString& aHostName,
                                IRtObserver* aObserver, int aBypassCache,
                                CRtThread* aThreadListener) {
    RT_INFO_TRACE_THIS("CRtDnsManager::AsyncResolve, aHostName="
                       << aHostName << " aObserver=" << (const void*)aObserver << " aBypassCache="
                       << aBypassCache << " aThreadListener=" << (const void*)aThreadListener);
    CRtThread* listener = aThreadListener;
    // Without an explicit thread the observer is told on the calling thread, which therefore needs
    // an event queue that is being run.
    if (!listener && aObserver)
        listener = CRtThreadManager::Instance()->GetThread(CRtThreadManager::TT_CURRENT);
    if (aObserver && !listener) {
        RT_WARNING_TRACE_THIS(
            "CRtDnsManager::AsyncResolve, no thread to notify aObserver on. "
            "aObserver="
            << (const void*)aObserver);
        return RT_ERROR_INVALID_ARG;
    }

    CRtMutexGuardT<CRtMutexThread> guard(m_Mutex);
    if (!aBypassCache && FindInCache_l(aHostName, aRecord) == RT_OK) return RT_OK;
    if (QueueOrFail_l(new CRtDnsRecord(aHostName)) != RT_OK) return RT_ERROR_FAILURE;
    // Adding the observer after queueing is no race: the lock is held throughout, and the DNS
    // thread needs it to finish a record. Without an observer the lookup merely fills the cache.
    TryAddObserver_l(aObserver, listener, aHostName);
    return RT_ERROR_WOULD_BLOCK_IN_PROGRESS;
}

int CRtDnsManager::QueueOrFail_l(CRtDnsRecord* aRecord) {
    // Keeps the record alive across both calls. When BeginResolve_l finds the name already
    // pending, it stores nothing, and the new record is let go on return.
    RecordPtr record(aRecord);
    int rv = BeginResolve_l(aRecord);
    // The outcome only has to be non-zero for Resolved_l to mark the record as failed; it replaces
    // a cached result of the same name.
    if (rv != RT_OK) Resolved_l(aRecord, kQueueFailedOutcome);
    return rv;
}

int CRtDnsManager::BeginResolve_l(CRtDnsRecord* aRecord) {
    if (m_bShutdown) return RT_ERROR_NOT_INITIALIZED;
    for (const RecordPtr& pending : m_PendingRecords) {
        // The lookup already waiting or running for this name serves this request too.
        if (pending->GetHostName() == aRecord->GetHostName()) return RT_OK;
    }
    m_PendingRecords.push_back(RecordPtr(aRecord));
    // The DNS thread is created by the first lookup that needs it. After a failed creation the
    // pointer is null again, so the next request retries.
    int rv = m_pThreadDNS ? RT_OK : SpawnDnsThread_l();
    if (rv == RT_OK) {
        IRtEventQueue* queue = m_pThreadDNS->GetEventQueue();
        rv = queue ? queue->PostEvent(this) : RT_ERROR_NULL_POINTER;
    }
    // The lock has been held since push_back, so the last entry is still this record. Left in the
    // list, it would make later requests for the name wait on a lookup that no event was posted
    // for.
    if (rv != RT_OK) m_PendingRecords.pop_back();
    return rv;
}

int CRtDnsManager::SpawnDnsThread_l() {
    // Joinable, because Shutdown() waits for this thread before it clears the records.
    int rv = CRtThreadManager::Instance()->CreateUserTaskThread(m_pThreadDNS,
                                                                CRtThreadManager::TF_JOINABLE, 0);
    if (rv != RT_OK) {
        m_pThreadDNS = nullptr;
        RT_ERROR_TRACE_THIS("CRtDnsManager::SpawnDnsThread_l, create DNS thread failed!");
        return rv;
    }
    RT_INFO_TRACE_THIS("CRtDnsManager::SpawnDnsThread_l, create DNS thread.");
    return RT_OK;
}

void CRtDnsManager::TryAddObserver_l(IRtObserver* aObserver, CRtThread* aThreadListener,
                                     const CRtString& aHostName) {
    if (!aObserver) return;
    // An observer has at most one registration, whatever the host name: while it waits for one
    // name, a request for a second name does not add it again.
    for (const CObserverAndListener& entry : m_Observers) {
        if (entry.m_pObserver == aObserver) {
            RT_WARNING_TRACE_THIS(
                "CRtDnsManager::TryAddObserver_l, observer already exist. "
                "aObserver="
                << (const void*)aObserver << " aThreadListener=" << (const void*)aThreadListener);
            return;
        }
    }
    m_Observers.emplace_back(this, aObserver, aThreadListener, aHostName);
}

RtResult CRtDnsManager::OnEventFire() {
    // One event may serve several names, since the loop drains the list; events posted for names
    // already handled then find it empty and return.
    CRtMutexGuardT<CRtMutexThread> guard(m_Mutex);
    while (!m_PendingRecords.empty() && !m_bShutdown) {
        // The record stays at the front during its lookup so that requests for the same name can
        // join it. This extra reference keeps it, and the host name passed on below, valid after
        // ErasePending_l.
        RecordPtr record = m_PendingRecords.front();
        int error = DoGetHostByName_l(record.Get());
        Resolved_l(record.Get(), error);
        // From the end of the lookup to the copy of the observer list the lock is not released. A
        // request thus either finds the name pending and has its observer in that copy, or comes
        // later and queues a new lookup.
        ErasePending_l(record.Get());
        NotifyObservers_l(record->GetHostName(), error);
    }
    return RT_OK;
}

// Called with the lock held and returns with it held, as the caller's guard will unlock it. The
// caller must own a reference, because the record and its name are used while the lock is free.
int CRtDnsManager::DoGetHostByName_l(CRtDnsRecord* aRecord) {
    aRecord->m_State = CRtDnsRecord::RSV_PROCESSING;
    aRecord->ClearHostEntry();
    const CRtString& name = aRecord->GetHostName();
    m_Mutex.UnLock();

    HostResolver resolve = s_pResolverForTest.load();
    if (!resolve) resolve = ::gethostbyname2_r;
    std::vector<char> buffer(kFirstLookupBuffer);
    hostent entry;
    hostent* result = nullptr;
    int herr = 0;
    int rv;
    // ERANGE means that the buffer was too small. It doubles from 2048 through 4096, 8192, 16384
    // and 32768 to 65536, so there are at most six attempts, and ERANGE at the last size counts as
    // a failure.
    while ((rv = resolve(name.c_str(), AF_INET, &entry, buffer.data(), buffer.size(), &result,
                         &herr)) == ERANGE &&
           buffer.size() < kMaxLookupBuffer) {
        buffer.resize(buffer.size() * 2);
    }
    int outcome = 0;
    // An unknown host can come back as rv 0 with a null result, so both are checked. The entry's
    // pointers lead into buffer, which ends with this call.
    if (rv == 0 && result) {
        // Nobody else holds a record under lookup, so it is filled without the lock.
        aRecord->SetHostEntry(*result);
    } else {
        // A failure must never return 0, which Resolved_l would take for success, so a missing
        // h_errno becomes NO_RECOVERY.
        outcome = herr ? herr : NO_RECOVERY;
        RT_ERROR_TRACE("CRtDnsManager::DoGetHostByName_l, gethostbyname() failed. host="
                       << name << " err=" << outcome);
    }
    m_Mutex.Lock();
    return outcome;
}

void CRtDnsManager::Resolved_l(CRtDnsRecord* aRecord, int aError) {
    RT_INFO_TRACE_THIS("CRtDnsManager::Resolved_l, pRecord=" << (const void*)aRecord << " hostname="
                                                             << aRecord->GetHostName()
                                                             << " aError=" << aError);
    aRecord->m_State = aError ? CRtDnsRecord::RSV_FAILED : CRtDnsRecord::RSV_SUCCESS;
    // The age counts from the end of the lookup, so a slow lookup does not shorten the time its
    // result is cached. OnTimer compares against the same clock.
    aRecord->m_tvTime = CRtTimeValue::GetTimeOfDay();
    m_CacheRecords[aRecord->GetHostName()] = RecordPtr(aRecord);
}

void CRtDnsManager::ErasePending_l(CRtDnsRecord* aRecord) {
    for (auto it = m_PendingRecords.begin(); it != m_PendingRecords.end(); ++it) {
        // Compares the record itself, not the name, so just the entry that was looked up is
        // removed.
        if (it->Get() == aRecord) {
            m_PendingRecords.erase(it);
            return;
        }
    }
    RT_ERROR_TRACE_THIS(
        "CRtDnsManager::Resolved_l, can't find pending. maybe it's removed due to "
        "Sync and Aysnc resolve the same hostname. hsotname"
        << aRecord->GetHostName());
}

void CRtDnsManager::NotifyObservers_l(const CRtString& aHostName, int aError) {
    if (m_Observers.empty()) return;
    // The loop runs on a copy because the lock is released: observers may call back into the
    // manager, which takes the lock and may change m_Observers.
    std::vector<CObserverAndListener> observers = m_Observers;
    m_Mutex.UnLock();
    for (const CObserverAndListener& entry : observers) {
        if (entry.m_strHostName != aHostName) continue;
        if (CRtThreadManager::IsEqualCurrentThread(entry.m_pThreadListener->GetThreadId())) {
            int outcome = aError;
            // An observer that cancelled after the copy was made is no longer registered, so
            // CancelResolve fails and it is not called.
            if (CancelResolve(entry.m_pObserver) == RT_OK) {
                entry.m_pObserver->OnObserve(kDnsTopic, &outcome);
            }
            continue;
        }
        IRtEventQueue* queue = entry.m_pThreadListener->GetEventQueue();
        if (!queue) continue;
        // The registration stays in m_Observers until the event runs on the listener's thread, so
        // the observer can still cancel while the event is queued. The event carries its own copy
        // of the entry and the outcome.
        CObserverAndListener* event = new CObserverAndListener(entry);
        event->m_nResult = aError;
        queue->PostEvent(event);
    }
    m_Mutex.Lock();
}

// Removing the registration also decides who may notify: just one caller gets RT_OK for it.
// RT_ERROR_NOT_FOUND can therefore mean that the notification has already begun on another thread.
int CRtDnsManager::CancelResolve(IRtObserver* aObserver) {
    RT_INFO_TRACE_THIS("_____CRtDnsManager::CancelResolve, aObserver=" << (const void*)aObserver);
    CRtMutexGuardT<CRtMutexThread> guard(m_Mutex);
    for (auto it = m_Observers.begin(); it != m_Observers.end(); ++it) {
        if (it->m_pObserver == aObserver) {
            m_Observers.erase(it);
            return RT_OK;
        }
    }
    return RT_ERROR_NOT_FOUND;
}

// Blocks the calling thread for the lookup, but not other users of the manager, since the lock is
// released meanwhile. A failure is cached as well and leaves aRecord unset; no observer is told.
int CRtDnsManager::SyncResolve(CRtDnsRecord*& aRecord, const CRtString& aHostName,
                               int aBypassCache) {
    RT_INFO_TRACE_THIS(
        "CRtDnsManager::SyncResolve, aHostName=" << aHostName << " aBypassCache=" << aBypassCache);
    CRtMutexGuardT<CRtMutexThread> guard(m_Mutex);
    if (!aBypassCache && FindInCache_l(aHostName, aRecord) == RT_OK) return RT_OK;
    // A fresh record of its own: a pending one of the same name stays with the DNS thread,
    // which may be filling it right now and still has its observers to tell.
    RecordPtr record(new CRtDnsRecord(aHostName));
    int error = DoGetHostByName_l(record.Get());
    Resolved_l(record.Get(), error);
    if (error != 0) return kErrorHostNotResolved;
    // The local pointer gives up its reference on return, so the caller needs one of its own.
    record->AddReference();
    aRecord = record.Get();
    return RT_OK;
}

int CRtDnsManager::RefreshHost(const CRtString& aHostName) {
    RT_INFO_TRACE_THIS("CRtDnsManager::RefreshHost, aHostName=" << RtPeerText(aHostName));
    CRtMutexGuardT<CRtMutexThread> guard(m_Mutex);
    // Callers may still read the cached record, so the lookup gets a fresh one.
    m_CacheRecords.erase(aHostName);
    // If the name is already pending, that lookup serves the refresh as well.
    if (QueueOrFail_l(new CRtDnsRecord(aHostName)) != RT_OK) return RT_ERROR_FAILURE;
    return RT_ERROR_WOULD_BLOCK_IN_PROGRESS;
}

int CRtDnsManager::GetLocalIps(CRtDnsRecord*& aRecord) {
    char name[512];
    if (::gethostname(name, sizeof(name)) != 0) {
        RT_ERROR_TRACE_THIS("CRtDnsManager::GetLocalIps, gethostname() failed! err=" << errno);
        return RT_ERROR_FAILURE;
    }
    // gethostname() need not terminate a name that it had to cut.
    name[sizeof(name) - 1] = '\0';
    return SyncResolve(aRecord, CRtString(name));
}

// With a tick every 3 seconds, a result finished 0.1 s after one tick is 2.9 s old at the next and
// stays, then 5.9 s old at the following one and goes. Callers holding a reference keep their
// record.
void CRtDnsManager::OnTimer(CRtTimerWrapper* /*aId*/) {
    RT_ASSERTE_OWNER_THREAD(NetworkThreadId());
    CRtMutexGuardT<CRtMutexThread> guard(m_Mutex);
    if (m_CacheRecords.empty()) return;
    CRtTimeValue oldest = CRtTimeValue::GetTimeOfDay() - CRtTimeValue(kCacheLifeSec);
    for (auto it = m_CacheRecords.begin(); it != m_CacheRecords.end();) {
        const CRtDnsRecord* record = it->second.Get();
        bool finished = record->m_State == CRtDnsRecord::RSV_SUCCESS ||
                        record->m_State == CRtDnsRecord::RSV_FAILED;
        if (finished && record->m_tvTime < oldest)
            it = m_CacheRecords.erase(it);
        else
            ++it;
    }
}
