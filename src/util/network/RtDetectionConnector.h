#ifndef RT_DETECTION_CONNECTOR_H
#define RT_DETECTION_CONNECTOR_H

#include <cstdint>
#include <vector>

#include "util/framework/RtInetAddr.h"
#include "util/h/RtConnectionInterface.h"
#include "util/h/RtReferenceControl.h"
#include "util/h/RtTimeValue.h"
#include "util/h/RtTimerWrapper.h"
#include "util/h/RtUtilTemplates.h"

// Races several ways of reaching a server: each entry has a connector of its own for one
// (connection type word, address) pair. A start launches the entries all at once, or the first
// at once and one more every second; the first entry that connects wins, its transport goes to
// the sink, and every other attempt is cancelled. When every entry has failed the sink hears the
// last failure, once. A cancel, or the connector's end, stops the race without a callback.
//
// Every attempt uses the time-out and local address given at the start; the time-out an entry
// is added with is not kept.
//
// Lives on the thread that creates and starts it (its timer runs there, and the connection
// manager hands out thread proxies as entries off the network thread); takes no lock. Its last
// release deletes it on a later timer turn, so a sink may release it inside its callback.
class CRtDetectionConnector : public IRtDetectionConnector,
                              public CRtReferenceControlTimerDeleteT<CRtMutexNullSingleThread>,
                              public CRtTimerWrapperSink {
public:
    // One entry of the race: the sink of its own connector.
    class CConnectorItem : public IRtAcceptorConnectorSink,
                           public CRtReferenceControlT<CRtMutexNullSingleThread> {
    public:
        CConnectorItem(IRtConnector* aConnector, uint32_t aType, uint16_t aSequence,
                       const CRtInetAddr& aAddrPeer, CRtDetectionConnector* aOwner);

        void AsycConnect(CRtTimeValue* aTimeout, CRtInetAddr* aAddrLocal);
        // The connector reports nothing more; the entry can be started again.
        void CancelConnect();
        void OnConnectIndication(int aReason, IRtTransport* aTrpt,
                                 IRtAcceptorConnectorId* aRequestId) override;

        // Whether the entry was started and not cancelled since.
        bool IsConnected() const { return m_bStarted; }
        void SetAddrPeer(const CRtInetAddr& aAddrPeer) { m_addrPeer = aAddrPeer; }

        uint32_t AddReference() {
            return CRtReferenceControlT<CRtMutexNullSingleThread>::AddReference();
        }
        uint32_t ReleaseReference() {
            return CRtReferenceControlT<CRtMutexNullSingleThread>::ReleaseReference();
        }

    private:
        // Counts the failure; the last one decides the race.
        void IsAllFailed(int aResult);

        CRtAutoPtr<IRtConnector> m_pConnector;
        int m_nResult;
        CRtAutoPtr<IRtTransport> m_pTransport;
        uint32_t m_dwType;
        uint16_t m_wSequence;
        CRtInetAddr m_addrPeer;
        CRtDetectionConnector* m_pOwner;
        bool m_bStarted;
    };

    CRtDetectionConnector();
    ~CRtDetectionConnector() override;

    uint32_t AddReference() override;
    uint32_t ReleaseReference() override;
    int IsConnector() override { return 1; }

    // Every entry to aAddrPeer, one per second.
    void AsycConnect(IRtAcceptorConnectorSink* aSink, const CRtInetAddr& aAddrPeer,
                     CRtTimeValue* aTimeout = nullptr, CRtInetAddr* aAddrLocal = nullptr) override;
    RtResult CancelConnect() override;

    // RT_OK, or the code the connector for aType could not be made with; aTimeout is not kept.
    RtResult AddConnection(uint32_t aType, const CRtInetAddr& aAddrPeer,
                           CRtTimeValue* aTimeout = nullptr) override;
    // A null time-out or local address keeps the one given before; the zero time-out stands
    // for none, and so does a local address without IP.
    void StartDetectionConnect(IRtAcceptorConnectorSink* aSink, CRtTimeValue* aTimeout = nullptr,
                               DetectMode aMode = DETECT_ALL_AT_ONCE,
                               CRtInetAddr* aAddrLocal = nullptr) override;

    // Starts the next entry of a staggered race.
    void OnTimer(CRtTimerWrapper* aId) override;

protected:
    // The connector of one entry, with the reference the entry keeps; the connection
    // manager's by default.
    virtual RtResult CreateConnector(uint32_t aType, IRtConnector*& aConnector);

private:
    void CancelConnect(CConnectorItem* aKeep);
    void Start(CConnectorItem* aItem);

    std::vector<CRtAutoPtr<CConnectorItem> > m_Items;
    uint16_t m_wNextSequence;
    IRtAcceptorConnectorSink* m_pSink;
    uint32_t m_dwFailedCount;
    uint32_t m_dwItemCount;
    CRtTimerWrapper m_Timer;
    CRtTimeValue m_tvTimeout;
    CRtInetAddr m_addrLocal;
};

#endif
