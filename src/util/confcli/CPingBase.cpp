/*
 * Walks a list of servers one connection at a time until a derived class accepts a reply or the
 * passes run out. StartPing resets the walk and calls Ping, which connects to the entry at
 * m_wNextIndex; OnConnectionReady then has the request sent and starts the reply timer, and
 * OnReceiveData decodes the answer and hands it on. A failed connect, an undecodable reply, a
 * silent server or a lost connection leads back to Ping. m_PingStatus tells which callbacks still
 * count and m_pConnection tells whose, so late calls for an earlier connection are dropped.
 */
#include "util/confcli/CPingBase.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "Common/GcClientPdu/CGcClientPduDecoder.h"
#include "util/framework/RtInetAddr.h"
#include "util/h/RtDebug.h"
#include "util/h/RtDefines.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtTimeValue.h"

namespace {
const char kTcpPrefix[] = "tcp://";
// sizeof counts the terminating zero, so this is 7 - 1 = 6.
const size_t kTcpPrefixLength = sizeof(kTcpPrefix) - 1;
const char kAnyHost[] = "0.0.0.0";
}  // namespace

CPingBase::CPingBase(const CRtString& aClusterId, unsigned short aCount,
                     const CRtString* aControllers, int aSingleServer)
    : m_PingStatus(PING_STATUS_IDLE),
      m_nPassesLeft(kPasses),
      m_bPassesExtended(0),
      m_rtPing(40100),
      m_strClusterId(aClusterId),
      m_wNextIndex(0),
      m_nConnectFailures(0),
      m_bSingleServer(aSingleServer),
      m_nRedirects(0),
      m_pProvider(nullptr) {
    RT_INFO_TRACE_THIS("CPingBase::CPingBase, clusterid=" << RtPeerText(m_strClusterId));
    CRtString all;
    // A null array leaves the list empty, and StartPing then fails unless AddServer has filled it.
    for (unsigned short i = 0; aControllers && i < aCount; ++i) {
        ParserServer(aControllers[i]);
        all += aControllers[i];
    }
    RT_INFO_TRACE_THIS("CPingBase::CPingBase, controllers: size=" << aCount << ","
                                                                  << RtPeerText(all));
}

CPingBase::~CPingBase() {
    RT_INFO_TRACE_THIS("CPingBase::~CPingBase,");
    m_pauseTimer.Cancel();
    m_replyTimer.Cancel();
    // A connect still under way was given this object as its sink, so it is withdrawn before the
    // object goes.
    if (m_PingStatus == PING_STATUS_CONNECTING) {
        IConnProvider* provider = Provider();
        if (provider) provider->CancelConnect(this, &m_currentAddress, 0);
    }
    Disconnect();
}

int CPingBase::ParserServer(const CRtString& aController) {
    if (aController.empty()) return RT_ERROR_FAILURE;
    CRtString hostAndPort = aController;
    if (aController.find(kTcpPrefix) != CRtString::npos)
        hostAndPort = aController.substr(std::min(kTcpPrefixLength, aController.size()));
    CRtInetAddr addr(hostAndPort.c_str());
    m_serverlists.push_back(
        TransportAddress(addr.GetIpDisplayName(), addr.GetPort(), NET_PROTOCOL_TCP));
    return RT_OK;
}

void CPingBase::AddServer(const TransportAddress& aAddress) {
    for (const TransportAddress& listed : m_serverlists)
        if (listed == aAddress) return;
    m_serverlists.push_back(aAddress);
}

int CPingBase::StartPing() {
    RT_INFO_TRACE_THIS("CPingBase::StartPing, m_serverlists.size=" << m_serverlists.size());
    if (m_serverlists.empty()) return RT_ERROR_FAILURE;
    // Only the counters and the position start over; servers that redirects added in an earlier
    // run stay in the list.
    m_nPassesLeft = kPasses;
    m_nConnectFailures = 0;
    m_nRedirects = 0;
    m_rtPing = 40100;
    m_wNextIndex = 0;
    m_PingStatus = PING_STATUS_IDLE;
    return Ping();
}

int CPingBase::Ping() {
    // End of a pass. With kPasses at 2 the counter goes 2, 1, 0: after the first pass the pause
    // timer finds 1 left and starts the second, after the second it finds 0 and stops the ping.
    if (m_wNextIndex >= m_serverlists.size()) {
        --m_nPassesLeft;
        m_pauseTimer.Cancel();
        m_pauseTimer.Schedule(this, CRtTimeValue(kPassPauseSec, 0), 1);
        m_wNextIndex = 0;
        m_PingStatus = PING_STATUS_IDLE;
        return RT_OK;
    }
    std::list<TransportAddress>::const_iterator it = m_serverlists.begin();
    std::advance(it, m_wNextIndex);
    // Advanced before the connect, so however this attempt ends, the next Ping takes the following
    // entry unless a redirect moves the index.
    ++m_wNextIndex;
    m_PingStatus = PING_STATUS_CONNECTING;
    m_currentAddress = *it;
    IConnProvider* provider = Provider();
    CRtTimeValue timeout(kConnectTimeoutSec, 0);
    int rv = provider ? provider->Connect(this, 1, &m_currentAddress, EVENT_TYPE_DATA, &timeout, 0)
                      : RT_ERROR_NULL_POINTER;
    if (RT_FAILED(rv)) {
        // The provider will not answer a refused connect; count it as a failed one so the
        // walk goes on.
        RT_WARNING_TRACE_THIS("CPingBase::Ping, connect refused, rv=" << rv);
        OnConnectFailed();
    }
    return rv;
}

void CPingBase::OnConnectionReady(int aResult, IConnection* aConn, const CRtInetAddr* aPeer) {
    CRtInetAddr empty;
    const CRtInetAddr& peer = aPeer ? *aPeer : empty;
    RT_INFO_TRACE_THIS("CPingBase::OnConnectionReady, nResult="
                       << aResult << ", IP:Port=" << peer.GetIpDisplayName() << ":"
                       << peer.GetPort() << ", conn=" << (void*)aConn);
    // Only a pending connect may be answered. A connection that arrives later is closed here,
    // because this object keeps no pointer through which to close it afterwards.
    if (m_PingStatus != PING_STATUS_CONNECTING) {
        RT_WARNING_TRACE_THIS(
            "CPingBase::OnConnectionReady, not connecting, status=" << m_PingStatus);
        if (aResult == RT_OK && aConn) aConn->Disconnect(0);
        return;
    }
    CRtAutoPtr<CPingBase> self(this);
    if (aResult == RT_OK && aConn) {
        m_nConnectFailures = 0;
        m_pConnection = aConn;
        m_pConnection->Initialize(this);
        PingRequest();
        m_replyTimer.Cancel();
        m_replyTimer.Schedule(this, CRtTimeValue(kReplyTimeoutSec, 0), 1);
        m_PingStatus = PING_STATUS_REQUESTING;
        return;
    }
    OnConnectFailed();
}

IConnProvider* CPingBase::Provider() const {
    return m_pProvider ? m_pProvider : IConnProvider::Instance();
}

void CPingBase::OnConnectFailed() {
    m_PingStatus = PING_STATUS_IDLE;
    // Counts failures in a row: the first tries the next server at once, the second resets the
    // count and waits kFailurePauseSec. This also bounds the recursion when connects are refused
    // immediately: Ping, OnConnectFailed, Ping, OnConnectFailed, timer.
    if (++m_nConnectFailures < 2) {
        RT_INFO_TRACE_THIS("CPingBase::OnConnectionReady, Start To Ping");
        Ping();
        return;
    }
    m_nConnectFailures = 0;
    RT_INFO_TRACE_THIS("CPingBase::OnConnectionReady, Set Timer reping");
    m_pauseTimer.Cancel();
    m_pauseTimer.Schedule(this, CRtTimeValue(kFailurePauseSec, 0), 1);
}

CRtAutoPtr<CGcPduBase> CPingBase::DecodeReply(CRtMessageBlock& aData) {
    CRtAutoPtr<CGcPduBase> pdu;
    int ret = CGcClientPduDecoder::DecodePdu(aData, pdu.ParaOut());
    if (RT_FAILED(ret)) {
        RT_ASSERTE(RT_SUCCEEDED(ret));
        RT_WARNING_TRACE_THIS("CPingBase::OnReceiveData, undecodable reply, ret=" << ret);
        // This may already have begun the next connect, so a caller that gets null must return
        // without touching the status or the connection.
        AbandonServer();
        return CRtAutoPtr<CGcPduBase>();
    }
    return pdu;
}

void CPingBase::OnReceiveData(CRtMessageBlock& aData, IConnection* aConn) {
    RT_INFO_TRACE_THIS("CPingBase::OnReceiveData");
    if (aConn != m_pConnection.Get()) {
        RT_WARNING_TRACE_THIS(
            "CPingBase::OnReceiveData, not the current connection, conn=" << (void*)aConn);
        return;
    }
    m_replyTimer.Cancel();
    CRtAutoPtr<CPingBase> self(this);
    if (m_PingStatus != PING_STATUS_REQUESTING) {
        RT_ASSERTE(m_PingStatus == PING_STATUS_REQUESTING);
        return;
    }
    CRtAutoPtr<CGcPduBase> pdu = DecodeReply(aData);
    if (!pdu.Get()) return;
    // Held across the handler, which may drop it or start the next connect.
    CRtAutoPtr<IConnection> replying = m_pConnection;
    RT_INFO_TRACE_THIS("CPingBase::OnReceiveData, Inter CPing::OnReceiveData");
    OnReceiveData(pdu.Get());
    RT_INFO_TRACE_THIS("CPingBase::OnReceiveData, Disconnect After Receiving Data");
    if (replying.Get()) replying->Disconnect(0);
    // The handler may have led to a new connection; only the pointer to the one that replied is
    // cleared.
    if (m_pConnection.Get() == replying.Get()) m_pConnection = nullptr;
}

void CPingBase::OnDisconnect(int aReason, IConnection* aConn) {
    RT_INFO_TRACE_THIS("CPingBase::OnDisconnect, Reason:" << aReason);
    if (aConn != m_pConnection.Get()) return;
    CRtAutoPtr<CPingBase> self(this);
    m_pConnection = nullptr;
    // A lost connection moves the walk on only while a reply is owed; once completed or stopped,
    // the ping rests.
    if (!AwaitingReply()) return;
    m_replyTimer.Cancel();
    m_PingStatus = PING_STATUS_IDLE;
    Ping();
}

bool CPingBase::AwaitingReply() const {
    return m_PingStatus == PING_STATUS_REQUESTING || m_PingStatus == PING_STATUS_GOT_PUBADDR ||
           m_PingStatus == PING_STATUS_GOT_PINGSVR;
}

void CPingBase::RestartReplyTimer() {
    m_replyTimer.Cancel();
    m_replyTimer.Schedule(this, CRtTimeValue(kReplyTimeoutSec, 0), 1);
}

void CPingBase::AbandonServer() {
    m_replyTimer.Cancel();
    Disconnect();
    m_PingStatus = PING_STATUS_IDLE;
    Ping();
}

void CPingBase::OnTimer(CRtTimerWrapper* aId) {
    CRtAutoPtr<CPingBase> self(this);
    if (aId == &m_replyTimer) {
        RT_WARNING_TRACE_THIS("CPingBase::OnTimer, ping requst no response timeout! reping...");
        AbandonServer();
        return;
    }
    if (aId != &m_pauseTimer) return;
    // Both pauses end here. After the one between passes the index is 0; after two failed connects
    // Ping resumes in mid-pass at m_wNextIndex.
    if (m_nPassesLeft > 0) {
        Ping();
        return;
    }
    RT_WARNING_TRACE_THIS("CPingBase::OnTimer, retry ping controller 3 time, stop ping.");
    m_PingStatus = PING_STATUS_STOPPED;
    PingTimeOut();
    m_pauseTimer.Cancel();
}

void CPingBase::InsertRedirectAddress(const std::vector<TransportAddress>& insertAdds) {
    if (insertAdds.empty()) {
        RT_ASSERTE(!insertAdds.empty());
        return;
    }
    // The limit grows with the list. With two servers listed and none added by redirects, four
    // redirects are followed and the fifth moves the index to the end, so the next Ping ends the
    // pass.
    if (++m_nRedirects > m_serverlists.size() * kPasses) {
        RT_WARNING_TRACE_THIS("CPingBase::InsertRedirectAddress, too many redirects ("
                              << m_nRedirects << "), ending the pass");
        m_wNextIndex = static_cast<unsigned short>(m_serverlists.size());
        return;
    }
    const TransportAddress& redirect = insertAdds.front();
    std::list<TransportAddress>::iterator insertAt = m_serverlists.end();
    unsigned short position = 0;
    for (std::list<TransportAddress>::iterator it = m_serverlists.begin();
         it != m_serverlists.end(); ++it, ++position) {
        if (*it == redirect) {
            // Already listed, so it is visited again in place instead of being inserted twice.
            m_wNextIndex = position;
            return;
        }
        // With A, B listed and A current, the index is already 1; redirect X gives A, X, B, and
        // the next Ping takes X. If the current address is not listed, X goes to the end.
        if (*it == m_currentAddress) insertAt = std::next(it);
    }
    m_serverlists.insert(insertAt, redirect);
}

void CPingBase::PrepareServerAddress(const TransportAddress& aIn, TransportAddress& aOut) {
    aOut = aIn;
    // The wildcard host names no machine to connect to, so the host being pinged stands in for it,
    // as it does for every address in single-server mode. The port stays as given.
    if (m_bSingleServer || aOut.m_strHost == kAnyHost) aOut.m_strHost = m_currentAddress.m_strHost;
}

TransportAddress* CPingBase::PrepareServerAddress(const std::vector<TransportAddress>& aAddresses) {
    if (aAddresses.empty()) return nullptr;
    TransportAddress* returnAddress = new (std::nothrow) TransportAddress[aAddresses.size()];
    if (!returnAddress) {
        RT_ASSERTE(returnAddress);
        return nullptr;
    }
    for (size_t i = 0; i < aAddresses.size(); ++i)
        PrepareServerAddress(aAddresses[i], returnAddress[i]);
    return returnAddress;
}

void CPingBase::Disconnect() {
    if (!m_pConnection.Get()) return;
    CRtAutoPtr<IConnection> conn = m_pConnection;
    // Cleared before the call, so an OnDisconnect made from within it no longer matches and is
    // ignored. Otherwise AbandonServer could move on twice, and the destructor could have a
    // reference taken on a dying object.
    m_pConnection = nullptr;
    conn->Disconnect(0);
}

int CPingBase::SendPdu(const CGcPduBase& aPdu) {
    if (!m_pConnection.Get()) return RT_ERROR_INVALID_STATE;
    CRtMessageBlock block(aPdu.GetLength());
    int rv = aPdu.Encode(block);
    if (RT_FAILED(rv)) return rv;
    return m_pConnection->SendData(block, 1, RT_RUDP_RELIABLE_ORDERED, 0, -1);
}
