#ifndef RT_CONN_CONNECTOR_T_H
#define RT_CONN_CONNECTOR_T_H

#include <cstdint>

#include "util/framework/RtInetAddr.h"
#include "util/h/RtConnectionInterface.h"
#include "util/h/RtDebug.h"
#include "util/h/RtReferenceControl.h"
#include "util/h/RtTimeValue.h"
#include "util/h/RtUtilTemplates.h"

// The connector of a layered stack: each attempt makes a new upper connection of type
// ClientType and lets the lower connector report to it; the upper connection then reports to the
// user's sink itself, through GetConnectorSink(), with this connector as the request id.
//
// ClientType provides a constructor from the type word, NeedKeepAlive(int),
// SetConnConnector(CConnConnectorT*), ScheduleConnectTimer(const CRtTimeValue&) and
// CancelHandShake(), and is an IRtAcceptorConnectorSink.
//
// Lives on the network thread; its count takes no lock.
template <class ClientType>
class CConnConnectorT : public IRtConnector, public CRtReferenceControlT<CRtMutexNullSingleThread> {
public:
    CConnConnectorT(IRtConnector* aLower, uint32_t aType, int aKeepAlive)
        : m_pLower(aLower), m_pSink(nullptr), m_dwType(aType), m_bKeepAlive(aKeepAlive) {}

    uint32_t AddReference() override {
        return CRtReferenceControlT<CRtMutexNullSingleThread>::AddReference();
    }
    uint32_t ReleaseReference() override {
        return CRtReferenceControlT<CRtMutexNullSingleThread>::ReleaseReference();
    }
    int IsConnector() override { return 1; }

    void AsycConnect(IRtAcceptorConnectorSink* aSink, const CRtInetAddr& aAddrPeer,
                     CRtTimeValue* aTimeout = nullptr, CRtInetAddr* aAddrLocal = nullptr) override {
        // Nobody could be told of the outcome.
        RT_ASSERTE_RETURN_VOID(aSink);
        m_pSink = aSink;
        m_addrPeer = aAddrPeer;
        m_pUpper = new ClientType(m_dwType);
        m_pUpper->NeedKeepAlive(m_bKeepAlive);
        m_pUpper->SetConnConnector(this);
        // The upper connection may be dropped while the lower connector reports to it.
        CRtAutoPtr<ClientType> upper(m_pUpper);
        m_pLower->AsycConnect(upper.Get(), m_addrPeer, aTimeout, aAddrLocal);
        if (aTimeout) upper->ScheduleConnectTimer(*aTimeout);
    }

    RtResult CancelConnect() override {
        if (m_pUpper.Get()) {
            m_pUpper->CancelHandShake();
            m_pUpper = nullptr;
        }
        m_pSink = nullptr;
        return m_pLower->CancelConnect();
    }

    IRtAcceptorConnectorSink* GetConnectorSink() const { return m_pSink; }

private:
    CRtAutoPtr<ClientType> m_pUpper;
    CRtAutoPtr<IRtConnector> m_pLower;
    CRtInetAddr m_addrPeer;
    IRtAcceptorConnectorSink* m_pSink;
    uint32_t m_dwType;
    int m_bKeepAlive;
};

#endif
