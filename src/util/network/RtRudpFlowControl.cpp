/*
 * Keeps registered connections in a dense array for the timer's round and maps each address pair
 * to its array index. The two must change together: InsertConn appends or replaces an entry, and
 * RemoveConn fills the gap with the last one. OnTimeout walks the array from m_nextIndex and
 * removes closed connections as it meets them. Release empties everything and deletes the packet
 * pool, after which AttachPoolUser returns null.
 */
#include "util/network/RtRudpFlowControl.h"

#include "util/framework/RtThread.h"
#include "util/h/RtDebug.h"
#include "util/h/RtReactor.h"
#include "util/h/RtUtilTemplates.h"
#include "util/network/RtCnRudp.h"
#include "util/network/RtCnRudpPacketPool.h"
#include "util/network/RtRudpFlowControlReleaseEvent.h"

CRtRudpFlowControl* CRtRudpFlowControl::Instance() {
    return CRtSingletonT<CRtRudpFlowControl>::Instance();
}

// Without a thread manager the reactor stays null; connections can still be registered, but no
// timer is started for them.
CRtRudpFlowControl::CRtRudpFlowControl()
    : m_pThreadNetwork(nullptr),
      m_pReactor(nullptr),
      m_connMap(kInitialCapacity),
      m_nextIndex(0),
      m_bTimerScheduled(0),
      m_pPacketPool(new CRtRudpPacketPool) {
    RT_INFO_TRACE_THIS("[RUDP] CRtRudpFlowControl::CRtRudpFlowControl");
    CRtThreadManager* manager = CRtThreadManager::Instance();
    if (manager) {
        m_pThreadNetwork = manager->GetThread(CRtThreadManager::TT_NETWORK);
        m_pReactor = manager->GetThreadReactor(CRtThreadManager::TT_NETWORK);
    }
    m_connArray.reserve(kInitialCapacity);
}

CRtRudpFlowControl::~CRtRudpFlowControl() {
    RT_INFO_TRACE_THIS("[RUDP] CRtRudpFlowControl::~CRtRudpFlowControl");
    // The connections and the timer belong to the network thread.
    if (m_pThreadNetwork &&
        !CRtThreadManager::IsEqualCurrentThread(m_pThreadNetwork->GetThreadId()) && m_pReactor &&
        !m_pThreadNetwork->IsStopped()) {
        m_pReactor->SendEvent(new CRtRudpFlowControlReleaseEvent(this));
    }
    // Done already when the event ran; otherwise nothing else can run it any more.
    Release();
}

// Computed anew for each lookup, so a connection's addresses must not change while it is
// registered, or RemoveConn would not find it.
CRtPairInetAddr CRtRudpFlowControl::KeyOf(const CRtRudpConn* aConn) const {
    return CRtPairInetAddr(aConn->GetPeerAddr(), aConn->GetLocalAddr());
}

int CRtRudpFlowControl::InsertConn(CRtRudpConn* aConn) {
    RT_ASSERTE_RETURN(aConn, RT_ERROR_INVALID_ARG);
    // The current size is the index the entry gets if the key is new. For a known key emplace
    // changes nothing and returns the existing index.
    const auto inserted =
        m_connMap.emplace(KeyOf(aConn), static_cast<unsigned>(m_connArray.size()));
    if (inserted.second) {
        m_connArray.push_back(aConn);
    } else {
        const unsigned index = inserted.first->second;
        CRtRudpConn* old = m_connArray[index];
        if (old == aConn) return RT_OK;
        // A closed connection stays registered until a tick removes it, so a reconnecting peer can
        // find one here that needs no further closing.
        if (old->GetStatus() != CRtConnBase::STATUS_CLOSED) {
            RT_WARNING_TRACE("[RUDP] CRtRudpFlowControl::InsertConn, duplicated connection! conn1="
                             << (const void*)old << " state=" << old->GetStatus()
                             << " conn2=" << (const void*)aConn);
            static_cast<IRtTransportSink*>(old)->OnDisconnect(RT_ERROR_NETWORK_CONNECTION_LOST,
                                                              old->GetLowerTransport());
        }
        m_connArray[index] = aConn;
        // Dropped only after the slot holds the new connection, as this may destroy the old one.
        old->ReleaseReference();
    }
    aConn->AddReference();
    if (!m_bTimerScheduled && m_pReactor) {
        RtResult rv = m_pReactor->ScheduleTimer(this, nullptr, CRtTimeValue(0, kTickMs * 1000), 0);
        // RT_ERROR_FOUND counts as scheduled. After any other failure the flag stays 0 and the
        // next insertion tries again.
        if (RT_SUCCEEDED(rv) || rv == RT_ERROR_FOUND)
            m_bTimerScheduled = 1;
        else
            RT_ERROR_TRACE_THIS(
                "[RUDP] CRtRudpFlowControl::InsertConn, ScheduleTimer failed! rv=" << rv);
    }
    return RT_OK;
}

void CRtRudpFlowControl::RemoveConn(CRtRudpConn* aConn) {
    auto found = m_connMap.find(KeyOf(aConn));
    // The key may belong to a newer connection by now; one that was replaced must not remove its
    // successor.
    if (found == m_connMap.end() || m_connArray[found->second] != aConn) return;
    const unsigned index = found->second;
    m_connMap.erase(found);
    CRtRudpConn* removed = m_connArray[index];
    const unsigned last = static_cast<unsigned>(m_connArray.size()) - 1;
    // With A, B, C, D and B removed, D moves to index 1 and its map entry is changed to 1, so no
    // other index shifts.
    if (index != last) {
        m_connArray[index] = m_connArray[last];
        m_connMap[KeyOf(m_connArray[index])] = index;
    }
    m_connArray.pop_back();
    if (m_connArray.empty() && m_bTimerScheduled) {
        if (m_pReactor) m_pReactor->CancelTimer(this);
        m_bTimerScheduled = 0;
    }
    removed->ReleaseReference();
}

// The number of rounds is fixed at the start, so connections added during a tick cannot prolong
// it. With four entries and the second closed, the rounds serve the first, remove the second, then
// serve the former last and the third.
void CRtRudpFlowControl::OnTimeout(const CRtTimeValue&, void*) {
    const long long now = GetRtRudpTimeUS();
    const unsigned rounds = static_cast<unsigned>(m_connArray.size());
    // The array may have shrunk since the last tick.
    if (m_nextIndex >= m_connArray.size()) m_nextIndex = 0;
    for (unsigned round = 0; round < rounds && !m_connArray.empty(); ++round) {
        CRtRudpConn* conn = m_connArray[m_nextIndex];
        if (conn->GetStatus() == CRtConnBase::STATUS_CLOSED) {
            // The last entry moves in here and is served next.
            RemoveConn(conn);
        } else {
            // A cycle may close the connection, which stays in the array until the next tick.
            CRtAutoPtr<CRtRudpConn> hold(conn);
            conn->RunSendCycle(now);
            ++m_nextIndex;
        }
        if (m_nextIndex >= m_connArray.size()) m_nextIndex = 0;
    }
}

CRtRudpPacketPool* CRtRudpFlowControl::AttachPoolUser(CRtRudpConn* aConn) {
    if (m_pPacketPool) m_poolUsers.insert(aConn);
    return m_pPacketPool;
}

void CRtRudpFlowControl::DetachPoolUser(CRtRudpConn* aConn) { m_poolUsers.erase(aConn); }

// The pool pointer marks whether this has run, so the destructor can call it again after the event
// did.
void CRtRudpFlowControl::Release() {
    if (!m_pPacketPool) return;
    RT_INFO_TRACE_THIS("[RUDP] CRtRudpFlowControl::Release, m_connArraySize="
                       << static_cast<unsigned>(m_connArray.size()));
    std::vector<CRtRudpConn*> conns;
    // The members are emptied before the loop, so a RemoveConn called from within a connection's
    // Release finds nothing and cannot disturb the iteration or drop a reference twice.
    conns.swap(m_connArray);
    m_connMap.clear();
    for (CRtRudpConn* conn : conns) {
        conn->Release();
        conn->ReleaseReference();
    }
    // Unregistered holders of the pool give their packets back before it goes.
    std::unordered_set<CRtRudpConn*> users;
    // Taken after the first loop, so connections that detached there are not released a second
    // time.
    users.swap(m_poolUsers);
    for (CRtRudpConn* conn : users) conn->Release();
    delete m_pPacketPool;
    m_pPacketPool = nullptr;
    if (m_bTimerScheduled) {
        if (m_pReactor) m_pReactor->CancelTimer(this);
        m_bTimerScheduled = 0;
    }
}
