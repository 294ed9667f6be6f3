#ifndef RT_CONNECTOR_HTTP_PROXY_T_H
#define RT_CONNECTOR_HTTP_PROXY_T_H

#include <cstdio>
#include <new>

#include "util/framework/RtInetAddr.h"
#include "util/h/RtConnectionInterface.h"
#include "util/h/RtDebug.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtReactor.h"
#include "util/h/RtTimeValue.h"
#include "util/h/RtTimerQueueBase.h"
#include "util/h/RtUtilTemplates.h"
#include "util/network/RtChannelHttpClient.h"
#include "util/network/RtChannelInterface.h"
#include "util/network/RtChannelManager.h"
#include "util/network/RtConnectorInternal.h"
#include "util/network/RtHttpProxyInfo.h"
#include "util/network/RtHttpUrl.h"
#include "util/network/RtLogSafeText.h"

// Opens a tunnel through an HTTP proxy with a CONNECT request, written and read by an HTTP
// client channel, which also answers the proxy's 407 challenges. On 200 the channel's TCP
// transport becomes the tunnel: the hand-over waits for the channel to pass on what came
// behind the answer, which is the tunnel's first data, and is completed on the next reactor
// turn, before the socket is read again. The owner receives OnConnectIndication(RT_OK, the
// transport to the proxy, this, that data) or a failure with no transport.
//
// Lives on the network thread; the channel is opened there, so every callback comes there too.
template <class OwnerType, class TransportType, class SocketType>
class CRtConnectorHttpProxyT : public IRtConnectorInternal,
                               public IRtChannelSink,
                               public IRtTimerHandler {
public:
    CRtConnectorHttpProxyT(IRtReactor* aReactor, OwnerType& aOwner)
        : m_pReactor(aReactor), m_Owner(aOwner) {}
    ~CRtConnectorHttpProxyT() override { Close(); }

    void SetProxyInfo(CRtHttpProxyInfo* aProxyInfo) {
        RT_ASSERTE_RETURN_VOID(aProxyInfo);
        m_pProxyInfo = aProxyInfo;
    }

    int Connect(const CRtInetAddr& aAddrPeer, CRtInetAddr* /*aAddrLocal*/) override {
        RT_ASSERTE_RETURN(m_pProxyInfo.Get(), -1);
        m_addrTarget = aAddrPeer;
        CRtString text;
        text.reserve(128);
        if (aAddrPeer.GetPort() == 443) {
            text = "https://" + aAddrPeer.GetIpDisplayName();
        } else {
            char port[8];
            snprintf(port, sizeof(port), ":%d", static_cast<int>(aAddrPeer.GetPort()));
            text = "http://" + aAddrPeer.GetIpDisplayName() + port;
        }
        CRtAutoPtr<CRtHttpUrl> url;
        if (CRtChannelManager::Instance()->CreateUrl(url.ParaOut(), text) != RT_OK) {
            RT_ERROR_TRACE_THIS("CRtConnectorHttpProxyT::Connect, unknown URL=" << text);
            return -1;
        }
        m_HttpChannel = new (std::nothrow) CRtChannelHttpClient(url.Get(), m_pProxyInfo.Get());
        RT_ASSERTE_RETURN(m_HttpChannel.Get(), -1);
        if (m_HttpChannel->SetRequestMethod("Connect") != RT_OK ||
            m_HttpChannel->AsyncOpen(this) != RT_OK)
            return -1;
        return 0;
    }

    int Close() override {
        if (m_HttpChannel.Get()) {
            m_HttpChannel->Disconnect(0);
            m_HttpChannel = nullptr;
        }
        if (m_pTunnel.Get()) {
            m_pTunnel->Disconnect(0);
            m_pTunnel = nullptr;
        }
        m_strFirstData.clear();
        m_pReactor->CancelTimer(this);
        m_pProxyInfo = nullptr;
        return 0;
    }

    void OnConnect(int aReason, IRtChannel* aChannel) override {
        RT_INFO_TRACE_THIS("CRtConnectorHttpProxyT::OnConnect, rv="
                           << aReason << " channel=" << static_cast<void*>(aChannel));
        if (aReason == RT_OK) {
            // The head alone: the CONNECT request has no body.
            CRtMessageBlock empty(0u);
            aReason = m_HttpChannel->SendData(empty, 1, 0, IRtTransport::DP_MEDIUM, 1);
            if (aReason == RT_OK) return;
        }
        OnDisconnect(aReason, aChannel);
    }

    void OnReceive(CRtMessageBlock& aData, IRtTransport* aTrpt,
                   CRtTransportParameter* /*aPara*/ = nullptr) override {
        if (m_pTunnel.Get()) {
            // What the channel left behind the answer: already the peer's bytes.
            m_strFirstData += aData.FlattenChained();
            return;
        }
        int status = 0;
        m_HttpChannel->GetResponseStatus(status);
        RT_INFO_TRACE_THIS("CRtConnectorHttpProxyT::OnReceive, len=" << aData.GetChainedLength()
                                                                     << " lState=" << status);
        if (status == 200) {
            if (m_HttpChannel->TransferTransport(m_pTunnel.ParaOut()) == RT_OK &&
                m_pReactor->ScheduleTimer(this, nullptr, CRtTimeValue::s_tvZero, 1) == RT_OK)
                return;
            OnDisconnect(RT_ERROR_NETWORK_SOCKET_ERROR, aTrpt);
            return;
        }
        RT_WARNING_TRACE_THIS("CRtConnectorHttpProxyT::OnReceive, content: \n"
                              << RtLogSafeText(aData.FlattenChained()));
        OnDisconnect(
            status >= 500 && status <= 599 ? RT_ERROR_NETWORK_PROXY_REFUSED : RT_ERROR_FAILURE,
            aTrpt);
    }

    void OnSend(IRtTransport* /*aTrpt*/, CRtTransportParameter* /*aPara*/ = nullptr) override {}

    void OnDisconnect(int aReason, IRtTransport* aTrpt) override {
        RT_WARNING_TRACE_THIS("CRtConnectorHttpProxyT::OnDisconnect, rv="
                              << aReason << " trpt=" << static_cast<void*>(aTrpt));
        Close();
        m_Owner.OnConnectIndication(aReason != RT_OK ? aReason : RT_ERROR_NETWORK_SOCKET_ERROR,
                                    nullptr, this, CRtString());
    }

    // The channel has passed on all it received with the answer: the tunnel changes hands.
    void OnTimeout(const CRtTimeValue& /*aCurTime*/, void* /*aArg*/) override {
        CRtAutoPtr<IRtTransport> tunnel(m_pTunnel);
        m_pTunnel = nullptr;
        CRtString firstData;
        firstData.swap(m_strFirstData);
        m_HttpChannel->Disconnect(0);
        m_HttpChannel = nullptr;
        m_Owner.OnConnectIndication(RT_OK, tunnel.Get(), this, firstData);
    }

private:
    IRtReactor* m_pReactor;
    OwnerType& m_Owner;
    CRtInetAddr m_addrTarget;
    CRtAutoPtr<CRtChannelHttpClient> m_HttpChannel;
    CRtAutoPtr<CRtHttpProxyInfo> m_pProxyInfo;
    // After a 200: the channel's transport, until the hand-over.
    CRtAutoPtr<IRtTransport> m_pTunnel;
    CRtString m_strFirstData;
};

#endif
