#include "support/TestProviderController.h"

#include <algorithm>
#include <functional>

#include "Common/GcClientPdu/CGcClientPduDecoder.h"
#include "Common/connmgr/CRtIMConnProvider.h"
#include "support/FunctionEvent.h"
#include "support/Loopback.h"
#include "util/framework/RtThread.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtThreadInterface.h"

namespace {

// A free port can be taken by someone else before the listener binds it; a few tries settle it.
const int kListenTries = 5;

// Runs `aCall` on the network thread and returns once it has run (at once on that thread).
void OnNetworkThread(std::function<void()> aCall) {
    CRtThread* network = CRtThreadManager::Instance()->GetThread(CRtThreadManager::TT_NETWORK);
    if (network && network->GetEventQueue())
        network->GetEventQueue()->SendEvent(new FunctionEvent(std::move(aCall)));
}

}  // namespace

TestProviderController::TestProviderController(Event_Type aKind, unsigned short aPort) {
    OnNetworkThread([this, aKind, aPort] { Listen(aKind, aPort); });
}

TestProviderController::~TestProviderController() {
    OnNetworkThread([this] {
        std::vector<CRtAutoPtr<IConnection>> open;
        open.swap(m_open);
        for (CRtAutoPtr<IConnection>& conn : open) conn->Disconnect(0);
        m_provider.reset();
    });
}

void TestProviderController::Listen(Event_Type aKind, unsigned short aPort) {
    m_provider.reset(new CRtIMConnProvider);
    if (RT_FAILED(m_provider->Register(aKind, this))) return;
    for (int attempt = 0; attempt < (aPort ? 1 : kListenTries); ++attempt) {
        const unsigned short port = aPort ? aPort : FreeLoopbackPort();
        if (port == 0) continue;
        if (RT_SUCCEEDED(
                m_provider->Listen(TransportAddress("127.0.0.1", port, NET_PROTOCOL_TCP)))) {
            m_port = port;
            return;
        }
    }
}

void TestProviderController::OnConnectionReady(int aResult, IConnection* aConn,
                                               const CRtInetAddr*) {
    if (aResult != RT_OK || !aConn) return;
    ++m_connections;
    m_open.push_back(CRtAutoPtr<IConnection>(aConn));
    aConn->Initialize(this);
}

void TestProviderController::OnReceiveData(CRtMessageBlock& aData, IConnection* aConn) {
    // The provider's framing gives one request per message.
    const std::string request = aData.FlattenChained();
    const unsigned length = static_cast<unsigned>(request.size());
    CRtMessageBlock block(length, request.data(), 0, length);
    CRtAutoPtr<CGcPduBase> pdu;
    if (CGcClientPduDecoder::DecodePdu(block, pdu.ParaOut()) != RT_OK || !pdu.Get()) {
        // A controller drops a peer that does not speak its protocol.
        ++m_undecoded;
        Drop(aConn);
        return;
    }
    Response response = Take(request, pdu->GetType());
    switch (response.behaviour) {
        case ANSWER:
        case UNDECODABLE: {
            const unsigned size = static_cast<unsigned>(response.bytes.size());
            CRtMessageBlock reply(size, response.bytes.data(), CRtMessageBlock::COPY_DATA, size);
            aConn->SendData(reply);
            break;
        }
        case SILENCE:
            break;
        case CLOSE:
            Drop(aConn);
            break;
    }
}

void TestProviderController::OnDisconnect(int, IConnection* aConn) { Drop(aConn); }

void TestProviderController::Drop(IConnection* aConn) {
    auto it = std::find_if(
        m_open.begin(), m_open.end(),
        [aConn](const CRtAutoPtr<IConnection>& aOpen) { return aOpen.Get() == aConn; });
    if (it == m_open.end()) return;
    CRtAutoPtr<IConnection> conn = *it;
    m_open.erase(it);
    conn->Disconnect(0);
}
