#ifndef RT_CONNECTOR_SOCKS_PROXY_T_H
#define RT_CONNECTOR_SOCKS_PROXY_T_H

#include <arpa/inet.h>

#include <cstdint>
#include <cstring>

#include "util/framework/RtInetAddr.h"
#include "util/h/RtConnectionInterface.h"
#include "util/h/RtDebug.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtObserver.h"
#include "util/h/RtUtilTemplates.h"
#include "util/network/RtConnectorInternal.h"
#include "util/network/RtConnectorPeerResolver.h"
#include "util/network/RtConnectorTcpT.h"
#include "util/network/RtHttpProxyInfo.h"

// Opens a tunnel through a SOCKS proxy: a TCP connection to the proxy, then the CONNECT request
// of SOCKS version 4 (proxy type 3) or, after the method selection without authentication,
// of version 5 (RFC 1928). A target given by host name is resolved first, as the requests carry
// an IPv4 address. Every reply must arrive whole in one receive; what came behind it is the
// tunnel's first data. The owner receives OnConnectIndication(RT_OK, the transport to the proxy,
// this, that data) or a failure with no transport.
//
// Lives on the network thread; every call and callback happens there.
template <class OwnerType, class TransportType, class SocketType>
class CRtConnectorSocksProxyT : public IRtConnectorInternal,
                                public IRtTransportSink,
                                public IRtObserver {
public:
    enum {
        STATE_IDLE = 0,
        STATE_METHOD_SENT = 1,
        STATE_CONNECT_SENT = 2,
        STATE_HANDED_OVER = 3,
    };

    CRtConnectorSocksProxyT(IRtReactor* aReactor, OwnerType& aOwner,
                            CRtHttpProxyInfo* aProxyInfo = nullptr)
        : m_Owner(aOwner),
          m_TcpConnector(aReactor, *this),
          m_nState(STATE_IDLE),
          m_pProxyInfo(aProxyInfo),
          m_dwTargetIp(0),
          m_wTargetPort(0),
          m_Resolver("CRtConnectorSocksProxyT::Connect, wrong ip addr from DSN, dwIp=",
                     "CRtConnectorSocksProxyT::Connect, resolved target ip=") {}
    ~CRtConnectorSocksProxyT() override { Close(); }

    void SetProxyInfo(CRtHttpProxyInfo* aProxyInfo) {
        RT_ASSERTE_RETURN_VOID(aProxyInfo);
        m_pProxyInfo = aProxyInfo;
    }

    int Connect(const CRtInetAddr& aAddrPeer, CRtInetAddr* /*aAddrLocal*/) override {
        RT_ASSERTE_RETURN(!m_pTransport.Get(), -1);
        RT_ASSERTE_RETURN(m_pProxyInfo.Get(), -1);
        // The name stays the target while it is looked up.
        m_addrTarget = aAddrPeer;
        int resolved = m_Resolver.ResolvePeer(aAddrPeer, this, m_addrTarget);
        if (resolved != CRtConnectorPeerResolver::RESOLVED)
            return CRtConnectorPeerResolver::ConnectResult(resolved);
        return ConnectProxy();
    }

    int Close() override {
        m_TcpConnector.Close();
        m_Resolver.Cancel(this);
        if (m_pTransport.Get()) {
            // Nothing may call back into a connector that has let go.
            m_pTransport->Disconnect(0);
            m_pTransport = nullptr;
        }
        m_pProxyInfo = nullptr;
        m_nState = STATE_IDLE;
        return 0;
    }

    // The target's name was looked up.
    int OnObserve(const char* /*aTopic*/, void* aData) override {
        m_Resolver.Done();
        if (*static_cast<int*>(aData) != 0 ||
            m_Resolver.Resolve(m_addrTarget, this) != CRtConnectorPeerResolver::RESOLVED) {
            Fail(RT_ERROR_NETWORK_DNS_FAILURE);
            return 0;
        }
        m_addrTarget = m_Resolver.Resolved();
        if (ConnectProxy() == -1) Fail(RT_ERROR_NETWORK_SOCKET_ERROR);
        return 0;
    }

    // The connection to the proxy.
    int OnConnectIndication(int aReason, TransportType* aTrpt, IRtConnectorInternal* /*aId*/) {
        m_pTransport = aTrpt;
        if (aReason == RT_OK) {
            aReason = m_pTransport->OpenWithSink(this);
            if (aReason == RT_OK) aReason = StartNewRequest();
        }
        if (aReason != RT_OK) Fail(aReason);
        return 0;
    }

    void OnReceive(CRtMessageBlock& aData, IRtTransport* /*aTrpt*/,
                   CRtTransportParameter* /*aPara*/ = nullptr) override {
        CRtString reply = aData.FlattenChained();
        const unsigned char* buf = reinterpret_cast<const unsigned char*>(reply.data());
        size_t len = reply.size();
        if (m_nState == STATE_METHOD_SENT) {
            if (len >= 2 && buf[0] == 5 && buf[1] == 0) {
                if (StartNewRequest() != RT_OK) Fail(RT_ERROR_NETWORK_SOCKET_ERROR);
                return;
            }
            LogRefusal("CRtConnectorSocksProxyT::OnReceive, fail1, len=", buf, len);
            Fail(RT_ERROR_NETWORK_SOCKET_ERROR);
            return;
        }
        if (m_nState != STATE_CONNECT_SENT) {
            RT_WARNING_TRACE_THIS("CRtConnectorSocksProxyT::OnReceive, ignored. state="
                                  << m_nState << " len=" << static_cast<unsigned>(len));
            return;
        }
        bool socks4 = IsSocks4();
        size_t replyLength = socks4 ? kSocks4ReplyLength : Socks5ReplyLength(buf, len);
        bool accepted = socks4 ? (len >= replyLength && buf[0] == 0 && buf[1] == 90)
                               : (replyLength && len >= replyLength && buf[0] == 5 && buf[1] == 0);
        if (!accepted) {
            LogRefusal(socks4 ? "CRtConnectorSocksProxyT::OnReceive, fail2, len="
                              : "CRtConnectorSocksProxyT::OnReceive, fail3, len=",
                       buf, len);
            Fail(RT_ERROR_NETWORK_SOCKET_ERROR);
            return;
        }
        m_nState = STATE_HANDED_OVER;
        // The tunnel now belongs to the owner, which takes its socket over inside the call.
        CRtAutoPtr<TransportType> tunnel(m_pTransport);
        m_pTransport = nullptr;
        m_Owner.OnConnectIndication(RT_OK, tunnel.Get(), this,
                                    CRtString(reply.substr(replyLength)));
    }

    void OnSend(IRtTransport* /*aTrpt*/, CRtTransportParameter* /*aPara*/ = nullptr) override {}

    void OnDisconnect(int aReason, IRtTransport* /*aTrpt*/) override {
        Fail(aReason != RT_OK ? aReason : RT_ERROR_NETWORK_SOCKET_ERROR);
    }

    int GetState() const { return m_nState; }
    // The target as requested: resolved when it was given by name.
    const CRtInetAddr& GetTarget() const { return m_addrTarget; }

private:
    static const size_t kSocks4ReplyLength = 8;

    // The whole length of a version 5 reply from its address type; 0 when it cannot be told.
    static size_t Socks5ReplyLength(const unsigned char* aBuf, size_t aLen) {
        if (aLen < 5) return 0;
        switch (aBuf[3]) {
            case 1:
                return 10;
            case 3:
                return 7 + aBuf[4];
            case 4:
                return 22;
            default:
                return 0;
        }
    }

    bool IsSocks4() const {
        return m_pProxyInfo.Get() &&
               m_pProxyInfo->GetProxyType() == CRtHttpProxyInfo::PROXY_TYPE_SOCKS4;
    }

    int ConnectProxy() {
        m_dwTargetIp = m_addrTarget.GetIpAddrIn4Bytes();
        m_wTargetPort = htons(m_addrTarget.GetPort());
        CRtInetAddr proxy(m_pProxyInfo->GetHostName().c_str(), m_pProxyInfo->GetPort());
        return m_TcpConnector.Connect(proxy, nullptr);
    }

    RtResult StartNewRequest() {
        unsigned char request[12];
        unsigned length = 0;
        if (m_nState == STATE_IDLE && IsSocks4()) {
            request[0] = 4;
            request[1] = 1;
            memcpy(request + 2, &m_wTargetPort, 2);
            memcpy(request + 4, &m_dwTargetIp, 4);
            memcpy(request + 8, "usr", 4);
            length = 12;
            m_nState = STATE_CONNECT_SENT;
        } else if (m_nState == STATE_IDLE) {
            request[0] = 5;
            request[1] = 1;
            request[2] = 0;
            length = 3;
            m_nState = STATE_METHOD_SENT;
        } else if (m_nState == STATE_METHOD_SENT) {
            request[0] = 5;
            request[1] = 1;
            request[2] = 0;
            request[3] = 1;
            memcpy(request + 4, &m_dwTargetIp, 4);
            memcpy(request + 8, &m_wTargetPort, 2);
            length = 10;
            m_nState = STATE_CONNECT_SENT;
        } else {
            RT_ERROR_TRACE_THIS(
                "CRtConnectorSocksProxyT::StartNewRequest, wrong state=" << m_nState);
            return RT_ERROR_UNEXPECTED;
        }
        CRtMessageBlock block(length, reinterpret_cast<const char*>(request),
                              CRtMessageBlock::EXTERNAL_DATA, length);
        RtResult rv = m_pTransport->SendData(block, 1, 0, IRtTransport::DP_MEDIUM, 1);
        if (rv != RT_OK) {
            RT_ERROR_TRACE_THIS("CRtConnectorSocksProxyT::StartNewRequest, SendData() failed! len="
                                << length << " rv=" << rv);
        }
        return rv;
    }

    // Only the bytes that arrived are shown, as numbers.
    void LogRefusal(const char* aText, const unsigned char* aBuf, size_t aLen) {
        RT_ERROR_TRACE_THIS(aText << static_cast<unsigned>(aLen)
                                  << " buf[0]=" << (aLen > 0 ? static_cast<int>(aBuf[0]) : -1)
                                  << " buf[1]=" << (aLen > 1 ? static_cast<int>(aBuf[1]) : -1));
    }

    // Closes, then reports; the owner may delete this connector inside the call.
    void Fail(int aReason) {
        Close();
        m_Owner.OnConnectIndication(aReason, nullptr, this, CRtString());
    }

    OwnerType& m_Owner;
    CRtConnectorTcpT<CRtConnectorSocksProxyT, TransportType, SocketType> m_TcpConnector;
    CRtAutoPtr<TransportType> m_pTransport;
    int m_nState;
    CRtAutoPtr<CRtHttpProxyInfo> m_pProxyInfo;
    // As the requests carry them: network byte order.
    uint32_t m_dwTargetIp;
    uint16_t m_wTargetPort;
    CRtInetAddr m_addrTarget;
    CRtConnectorPeerResolver m_Resolver;
};

#endif
