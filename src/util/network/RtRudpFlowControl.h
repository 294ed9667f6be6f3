#ifndef RT_RUDP_FLOW_CONTROL_H
#define RT_RUDP_FLOW_CONTROL_H

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "util/h/RtTimerQueueBase.h"
#include "util/network/RtPairInetAddr.h"

class CRtRudpConn;
class CRtRudpPacketPool;
class CRtThread;
class IRtReactor;

// The one scheduler of all reliable UDP connections of the process: a single 30 ms timer gives
// every registered connection, in turn, one send cycle, each tick continuing where the last one
// stopped. At most one connection is registered per pair of peer and local address; a newer one
// closes and replaces the older. Owns the packet pool every connection takes its records from,
// and knows every connection that holds it, registered or not (a half-open or closed one still
// referenced), so that none is left pointing at the pool once it is gone.
// The timer runs exactly while a connection is registered.
//
// Lives on the network thread; every call happens there. Its destruction, on whichever thread
// ends the process, hands the release of the connections to the network thread and waits.
class CRtRudpFlowControl : public IRtTimerHandler {
public:
    enum { kInitialCapacity = 1024, kTickMs = 30 };

    // Made on first use; null after the exit clean-up.
    static CRtRudpFlowControl* Instance();

    // One per process comes from Instance(); tests may make their own on the network thread.
    CRtRudpFlowControl();
    ~CRtRudpFlowControl() override;

    // Takes a reference on the connection; a registered connection with the same addresses is
    // closed (RT_ERROR_NETWORK_CONNECTION_LOST) and replaced.
    int InsertConn(CRtRudpConn* aConn);
    void RemoveConn(CRtRudpConn* aConn);
    void OnTimeout(const CRtTimeValue& aCurTime, void* aArg) override;
    // Releases every connection that holds the pool, the pool and the timer.
    void Release();

    // The pool for a new connection, which is released with the pool unless it detaches first
    // (its own Release); null once the pool is gone.
    CRtRudpPacketPool* AttachPoolUser(CRtRudpConn* aConn);
    void DetachPoolUser(CRtRudpConn* aConn);
    unsigned GetConnCount() const { return static_cast<unsigned>(m_connArray.size()); }
    bool IsTimerScheduled() const { return m_bTimerScheduled != 0; }

private:
    CRtPairInetAddr KeyOf(const CRtRudpConn* aConn) const;

    CRtThread* m_pThreadNetwork;
    IRtReactor* m_pReactor;
    std::unordered_map<CRtPairInetAddr, unsigned, CRtPairInetAddr::Hasher> m_connMap;
    std::vector<CRtRudpConn*> m_connArray;  // each entry holds one reference
    unsigned m_nextIndex;
    int m_bTimerScheduled;
    CRtRudpPacketPool* m_pPacketPool;
    std::unordered_set<CRtRudpConn*> m_poolUsers;  // not owned

    CRtRudpFlowControl(const CRtRudpFlowControl&) = delete;
    CRtRudpFlowControl& operator=(const CRtRudpFlowControl&) = delete;
};

#endif
