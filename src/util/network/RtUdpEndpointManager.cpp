#include "util/network/RtUdpEndpointManager.h"

#include <functional>

#include "util/framework/RtThread.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/RtDebug.h"
#include "util/h/RtThreadInterface.h"
#include "util/network/RtTransportUdp.h"
#include "util/network/RtUdpEndpoint.h"

namespace {
// Runs the manager's clean-up on the network thread and waits for it.
class CRtEventReleaseEndpoints : public IRtEvent {
public:
    explicit CRtEventReleaseEndpoints(std::function<void()> aRelease)
        : m_Release(std::move(aRelease)) {}
    RtResult OnEventFire() override {
        m_Release();
        return RT_OK;
    }

private:
    std::function<void()> m_Release;
};
}  // namespace

CRtUdpEndpointManager* CRtUdpEndpointManager::Instance() {
    return CRtSingletonT<CRtUdpEndpointManager>::Instance();
}

CRtUdpEndpointManager::CRtUdpEndpointManager() {
    RT_INFO_TRACE_THIS("CRtUdpEndpointManager::CRtUdpEndpointManager");
}

CRtUdpEndpointManager::~CRtUdpEndpointManager() {
    if (m_Endpoints.empty()) return;
    // The exit clean-up runs on another thread: endpoints and their sockets belong to the
    // network thread, so they are closed there while it still runs.
    CRtThreadManager* pManager = CRtThreadManager::Instance();
    CRtThread* pNetwork = pManager ? pManager->GetThread(CRtThreadManager::TT_NETWORK) : nullptr;
    if (pNetwork && !pNetwork->IsStopped() &&
        !CRtThreadManager::IsEqualCurrentThread(pNetwork->GetThreadId())) {
        pNetwork->GetEventQueue()->SendEvent(
            new CRtEventReleaseEndpoints([this] { ReleaseEndpoints_n(); }));
    }
    ReleaseEndpoints_n();
}

void CRtUdpEndpointManager::ReleaseEndpoints_n() {
    EndpointTable endpoints;
    endpoints.swap(m_Endpoints);
    for (auto& entry : endpoints) entry.second->Close();
}

CRtUdpEndpoint* CRtUdpEndpointManager::Find(const CRtInetAddr& aLocal) {
    auto found = m_Endpoints.find(CRtPairIpPort(aLocal));
    return found == m_Endpoints.end() ? nullptr : found->second.Get();
}

RtResult CRtUdpEndpointManager::StartListen(IRtAcceptor* aAcceptor, IRtAcceptorConnectorSink* aSink,
                                            const CRtInetAddr& aAddrListen, int aListenForRudp) {
    if (CRtUdpEndpoint* pFound = Find(aAddrListen))
        return pFound->StartListen(aAcceptor, aSink, aAddrListen, aListenForRudp);
    CRtAutoPtr<CRtUdpEndpoint> pEndpoint(new CRtUdpEndpoint(this));
    RtResult rv = pEndpoint->StartListen(aAcceptor, aSink, aAddrListen, aListenForRudp);
    // Kept under the address asked for, so that StopListen with the same address finds it even
    // when the system chose the port.
    if (RT_SUCCEEDED(rv)) m_Endpoints.emplace(CRtPairIpPort(aAddrListen), pEndpoint);
    return rv;
}

RtResult CRtUdpEndpointManager::StopListen(const CRtInetAddr& aAddrListen) {
    CRtUdpEndpoint* pFound = Find(aAddrListen);
    return pFound ? pFound->StopListen() : RT_OK;
}

RtResult CRtUdpEndpointManager::Connect(const CRtInetAddr& aPeer, const CRtInetAddr* aLocal,
                                        CRtTransportUdp*& aTransport) {
    // Port 0 asks for a port of the system's choosing: never an endpoint already bound.
    if (aLocal && aLocal->GetPort() != 0) {
        if (CRtUdpEndpoint* pFound = Find(*aLocal))
            return pFound->Connect(aPeer, aLocal, aTransport);
    }
    CRtAutoPtr<CRtUdpEndpoint> pEndpoint(new CRtUdpEndpoint(this));
    RtResult rv = pEndpoint->Connect(aPeer, aLocal, aTransport);
    if (RT_SUCCEEDED(rv)) m_Endpoints.emplace(CRtPairIpPort(pEndpoint->GetLocalAddr()), pEndpoint);
    return rv;
}

void CRtUdpEndpointManager::RemoveEndpoint(CRtUdpEndpoint* aEndpoint) {
    // Usually under its bound address; a listen on port 0 is kept under the address asked for.
    auto found = m_Endpoints.find(CRtPairIpPort(aEndpoint->GetLocalAddr()));
    if (found == m_Endpoints.end() || found->second.Get() != aEndpoint) {
        for (found = m_Endpoints.begin(); found != m_Endpoints.end(); ++found)
            if (found->second.Get() == aEndpoint) break;
    }
    if (found != m_Endpoints.end()) m_Endpoints.erase(found);
}
