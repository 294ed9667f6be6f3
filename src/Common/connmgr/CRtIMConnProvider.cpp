/*
 * Listens for connections and hands each accepted one to the sink registered for its event type,
 * and races outgoing connects over lists of addresses. An accepted TCP-family transport waits in a
 * pending list until a four-byte preface arrives, whose last byte picks the sink; a timer sweeps
 * out those that stay silent. Each outgoing connect becomes a CRtIMConnector, listed until it is
 * removed or cancelled. Lists, acceptors and timer are used without a lock, so calls belong on the
 * thread that created the provider.
 */
#include "Common/connmgr/CRtIMConnProvider.h"

#include <cstdlib>

#include "Common/connmgr/CRtIMConnPreface.h"
#include "Common/connmgr/CStatisticsData.h"
#include "util/framework/RtThread.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/RtDebug.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtThreadInterface.h"
#include "util/h/RtUtilities.h"
#include "util/network/RtConnectionManager.h"

namespace {
const unsigned short kCommandPort443 = 443;
const unsigned short kCommandPort80 = 80;
const unsigned kCommandPortBase = 1024;
const unsigned kCommandPortSpread = 131;
const unsigned kCommandPortStep = 17;
const unsigned kCommandPortEnd = 1500;
const unsigned kDataPortFirst = 5257;
const unsigned kDataPortLast = 49999;
const long kSweepIntervalSec = 5;
const long kCandidateTimeLimitSec = 3;
// A bad first message is peer data: logged as hex, and only its start.
const size_t kDumpLimit = 64;
// The plain UDP data word: the connection manager builds no stack for it, so its listeners
// and candidates fail.
const uint32_t kUdpDataType = 0x60002;

CRtString HexDump(const CRtString& aBytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    CRtString text;
    const size_t shown = aBytes.size() < kDumpLimit ? aBytes.size() : kDumpLimit;
    for (size_t i = 0; i < shown; ++i) {
        // Without the cast a byte such as 0xFF could be a negative char, and the shift below would
        // give a negative index.
        const unsigned char c = static_cast<unsigned char>(aBytes[i]);
        if (i) text += ' ';
        text += kDigits[c >> 4];
        text += kDigits[c & 0xF];
    }
    if (shown < aBytes.size()) text += " ...";
    return text;
}

bool IsPreface(const CRtString& aBytes) {
    // The size is tested first so that the indexing stays in range. The fourth byte is not judged
    // here; OnReceiveData looks it up.
    return aBytes.size() == CRtIMConnPreface::kSize && aBytes[0] == CRtIMConnPreface::kByte0 &&
           aBytes[1] == CRtIMConnPreface::kByte1 && aBytes[2] == CRtIMConnPreface::kByte2;
}

// The type words one list entry is tried with, directly first; none for an unknown kind.
unsigned CandidatesOf(Net_Protocol_Type aKind, Event_Type aEventType, int aReliable,
                      uint32_t aWords[2]) {
    switch (aKind) {
        case NET_PROTOCOL_UDP:
            aWords[0] = kUdpDataType;
            return 1;
        case NET_PROTOCOL_RUDP:
            aWords[0] = RT_CONNECTION_TYPE_RUDP;
            return 1;
        case NET_PROTOCOL_TCP:
            // Share connections get the packet type even when reliable is asked for. ConnectData
            // passes 0 for aReliable and so gets it for every event type.
            if (aReliable && aEventType != EVENT_TYPE_SHARE) {
                aWords[0] = RT_CONNECTION_TYPE_RLB_TCP;
                aWords[1] = RT_CONNECTION_TYPE_RLB_TCP_WITH_PROXY;
            } else {
                aWords[0] = RT_CONNECTION_TYPE_PKG_TCP;
                aWords[1] = RT_CONNECTION_TYPE_PKG_TCP_WITH_PROXY;
            }
            return 2;
        default:
            return 0;
    }
}

// Runs the provider's tear-down on its own thread, whose timer queue and acceptors it touches.
class CUnInitializeEvent : public IRtEvent {
public:
    explicit CUnInitializeEvent(CRtIMConnProvider* aProvider) : m_pProvider(aProvider) {}
    RtResult OnEventFire() override { return m_pProvider->UnInitialize(); }

private:
    // Borrowed, not owned: the event has to run before the provider's destructor ends.
    CRtIMConnProvider* m_pProvider;
};
}  // namespace

IConnProvider* IConnProvider::Instance() { return CRtIMConnProvider::Instance(); }

CRtIMConnProvider* CRtIMConnProvider::Instance() {
    return CRtSingletonT<CRtIMConnProvider>::Instance();
}

CRtIMConnProvider::CRtIMConnProvider()
    : m_pSinkData(nullptr),
      m_pSinkShare(nullptr),
      m_pSinkCommand(nullptr),
      m_pOwnerThread(nullptr) {
    // The constructing thread becomes the owner, to which the destructor sends the tear-down.
    // Without a thread manager the owner stays null and the tear-down runs in place.
    CRtThreadManager* manager = CRtThreadManager::Instance();
    if (manager) m_pOwnerThread = manager->GetThread(CRtThreadManager::TT_CURRENT);
    Initialize();
}

CRtIMConnProvider::~CRtIMConnProvider() {
    RT_INFO_TRACE_THIS("CRtIMConnProvider::~CRtIMConnProvider");
    ReleaseOnOwnerThread();
}

void CRtIMConnProvider::ReleaseOnOwnerThread() {
    // The process's clean-up may run on another thread than the one the provider lives on.
    if (m_pOwnerThread && !CRtThreadManager::IsEqualCurrentThread(m_pOwnerThread->GetThreadId()) &&
        !m_pOwnerThread->IsStopped() && m_pOwnerThread->GetEventQueue() &&
        m_pOwnerThread->GetEventQueue()->SendEvent(new CUnInitializeEvent(this)) == RT_OK)
        return;
    // Reached on the owner thread itself, when that thread is unknown, stopped or has no queue, or
    // when the event could not be sent.
    UnInitialize();
}

RtResult CRtIMConnProvider::Initialize() {
    RT_INFO_TRACE_THIS("CRtIMConnProvider::Initialize, ");
    // Seeds the rand() that picks the first fallback port in StartListenTcp.
    srand(static_cast<unsigned>(GetTickCountEx() & 0xFFFFFFFF));
    m_timer.Cancel();
    m_timer.Schedule(this, CRtTimeValue(kSweepIntervalSec, 0), 0);
    return RT_OK;
}

RtResult CRtIMConnProvider::UnInitialize() {
    RT_INFO_TRACE_THIS("CRtIMConnProvider::UnInitialize, m_connectors=" << m_connectors.size());
    // The sweep does not resume until Initialize schedules it again.
    m_timer.Cancel();
    // Each connect cancels its race as it goes; their sinks are not told.
    m_connectors.clear();
    return StopListen();
}

// Replaces any earlier sink of that type with a raw pointer, so the sink must stay alive while
// registered. Null unregisters it, as the places that use these pointers test for null first.
RtResult CRtIMConnProvider::Register(Event_Type aType, IConnProviderSink* aSink) {
    switch (aType) {
        case EVENT_TYPE_COMMAND:
            m_pSinkCommand = aSink;
            return RT_OK;
        case EVENT_TYPE_DATA:
            m_pSinkData = aSink;
            return RT_OK;
        case EVENT_TYPE_SHARE:
            m_pSinkShare = aSink;
            return RT_OK;
        default:
            RT_WARNING_TRACE_THIS("CRtIMConnProvider::Register, wrong type=" << aType);
            return RT_ERROR_NOT_IMPLEMENTED;
    }
}

// Takes a plain number because the value comes from a peer's preface; an unknown one gives null
// and the connection finds no sink.
IConnProviderSink* CRtIMConnProvider::SinkOf(unsigned aType) const {
    switch (aType) {
        case EVENT_TYPE_COMMAND:
            return m_pSinkCommand;
        case EVENT_TYPE_DATA:
            return m_pSinkData;
        case EVENT_TYPE_SHARE:
            return m_pSinkShare;
        default:
            return nullptr;
    }
}

// An explicit host and port come first; an empty host needs the local address to be set and leaves
// the port to StartListenTcp.
RtResult CRtIMConnProvider::Listen(const TransportAddress& aAddr) {
    if (!aAddr.m_strHost.empty()) {
        CRtInetAddr addr(aAddr.m_strHost.c_str(), aAddr.m_wPort);
        return StartListenTcp(&addr);
    }
    if (IsLocalAddressSetted()) return StartListenTcp(nullptr);
    RT_WARNING_TRACE("CRtIMConnProvider::Listen, local address is empty!");
    return RT_ERROR_INVALID_STATE;
}

RtResult CRtIMConnProvider::ListenOnPorts(IRtAcceptor* aAcceptor, unsigned aFirst, unsigned aLast,
                                          unsigned aStep, CRtInetAddr& aAddr) {
    // Returned unchanged when the range is empty.
    RtResult rv = RT_ERROR_NETWORK_SOCKET_ERROR;
    for (unsigned port = aFirst; port <= aLast; port += aStep) {
        aAddr = CRtInetAddr(m_strLocalAddr.c_str(), static_cast<unsigned short>(port));
        rv = aAcceptor->StartListen(this, aAddr);
        // Only a socket error, such as a port in use, moves on to the next port; success and other
        // errors end the search. On success aAddr therefore holds the address being listened on.
        if (rv != RT_ERROR_NETWORK_SOCKET_ERROR) break;
    }
    return rv;
}

RtResult CRtIMConnProvider::StartListenTcp(const CRtInetAddr* aAddr) {
    // This slot marks command listening as running even when port 443 or 80 does the work, because
    // it stays filled in those cases. A second call then changes nothing.
    if (m_acceptorCommand.Get()) return RT_OK;
    CRtConnectionManager* manager = CRtConnectionManager::Instance();
    RtResult rv =
        manager->CreateConnectionServer(RT_CONNECTION_TYPE_RLB_TCP, m_acceptorCommand.ParaOut());
    if (RT_FAILED(rv)) return rv;

    if (aAddr) {
        rv = m_acceptorCommand->StartListen(this, *aAddr);
        if (RT_SUCCEEDED(rv)) {
            m_addrCommandListen = *aAddr;
            return RT_OK;
        }
        // The slot must be emptied before the recursive call, which would otherwise return RT_OK
        // at the test above. The recursion is one level deep, since it passes no address.
        m_acceptorCommand = nullptr;
        return IsLocalAddressSetted() ? StartListenTcp(nullptr) : rv;
    }

    // Both well-known ports are optional: one whose acceptor cannot be created is left out, and
    // the search goes on.
    if (RT_FAILED(manager->CreateConnectionServer(RT_CONNECTION_TYPE_RLB_TCP,
                                                  m_acceptorCommand443.ParaOut())))
        m_acceptorCommand443 = nullptr;
    if (RT_FAILED(manager->CreateConnectionServer(RT_CONNECTION_TYPE_RLB_TCP,
                                                  m_acceptorCommand80.ParaOut())))
        m_acceptorCommand80 = nullptr;
    // Each slot is a reference to the member, so clearing it in the loop empties the member
    // itself. Port 443 is tried before 80, and the first to succeed ends the search.
    struct {
        CRtAutoPtr<IRtAcceptor>& slot;
        unsigned short port;
    } wellKnown[] = {{m_acceptorCommand443, kCommandPort443},
                     {m_acceptorCommand80, kCommandPort80}};
    for (auto& entry : wellKnown) {
        if (!entry.slot.Get()) continue;
        CRtInetAddr addr(m_strLocalAddr.c_str(), entry.port);
        if (RT_SUCCEEDED(entry.slot->StartListen(this, addr))) {
            m_addrCommandListen = addr;
            return RT_OK;
        }
        entry.slot = nullptr;
    }

    // Gives a start from 1024 to 1154.
    const unsigned start =
        (static_cast<unsigned>(rand()) & 0xFFFF) % kCommandPortSpread + kCommandPortBase;
    // The range test comes before the step, so the last port tried lies just above the end.
    const unsigned first = start + kCommandPortStep;
    // With start 1154, first is 1171 and (1500 - 1 - 1154) / 17 is 20, so last is 1171 + 340 =
    // 1511 and 21 ports are tried.
    const unsigned last =
        first + (kCommandPortEnd - 1 - start) / kCommandPortStep * kCommandPortStep;
    CRtInetAddr addr;
    rv = ListenOnPorts(m_acceptorCommand.Get(), first, last, kCommandPortStep, addr);
    if (RT_SUCCEEDED(rv)) {
        m_addrCommandListen = addr;
        return RT_OK;
    }
    m_acceptorCommand = nullptr;
    return rv;
}

RtResult CRtIMConnProvider::AddedListen(const TransportAddress& aAddr) {
    if (!aAddr.m_strHost.empty()) {
        CRtInetAddr addr(aAddr.m_strHost.c_str(), aAddr.m_wPort);
        return StartListenData(&addr, aAddr.m_nType);
    }
    // Without a host the kind in aAddr is ignored and UDP is used.
    if (IsLocalAddressSetted()) return StartListenData(nullptr, NET_PROTOCOL_UDP);
    RT_WARNING_TRACE("CRtIMConnProvider::AddedListen, local address is empty!");
    return RT_ERROR_INVALID_STATE;
}

RtResult CRtIMConnProvider::StartListenData(const CRtInetAddr* aAddr, Net_Protocol_Type aKind) {
    // TCP is the default: any kind other than UDP and RUDP ends up in this slot.
    CRtAutoPtr<IRtAcceptor>* slot = &m_acceptorDataTcp;
    uint32_t type = RT_CONNECTION_TYPE_PKG_TCP;
    if (aKind == NET_PROTOCOL_UDP) {
        slot = &m_acceptorDataUdp;
        type = kUdpDataType;
    } else if (aKind == NET_PROTOCOL_RUDP) {
        slot = &m_acceptorDataRudp;
        type = RT_CONNECTION_TYPE_RUDP;
    }
    if (!aAddr) {
        // Only UDP may go without an address and search for a port; a UDP acceptor already in
        // place makes the call a no-op.
        if (aKind != NET_PROTOCOL_UDP) return RT_ERROR_INVALID_ARG;
        if (slot->Get()) return RT_OK;
    }

    // Works on a local pointer and fills the slot only on success, so a new acceptor that fails to
    // listen is not kept. One already in the slot is reused.
    CRtAutoPtr<IRtAcceptor> acceptor(*slot);
    if (!acceptor.Get()) {
        RtResult rv =
            CRtConnectionManager::Instance()->CreateConnectionServer(type, acceptor.ParaOut());
        if (RT_FAILED(rv)) return rv;
    }
    RtResult rv = RT_OK;
    if (aAddr) {
        m_addrDataListen = *aAddr;
        rv = acceptor->StartListen(this, *aAddr);
    } else {
        rv = ListenOnPorts(acceptor.Get(), kDataPortFirst, kDataPortLast, 1, m_addrDataListen);
    }
    if (RT_SUCCEEDED(rv)) *slot = acceptor;
    return rv;
}

RtResult CRtIMConnProvider::GetListenAddress(int aCommand, TransportAddress& aAddr) {
    // The three data kinds share one address member, so the one written last is reported.
    const CRtInetAddr& addr = aCommand ? m_addrCommandListen : m_addrDataListen;
    aAddr.m_strHost = addr.GetIpDisplayName();
    aAddr.m_wPort = addr.GetPort();
    aAddr.m_nType = aCommand ? NET_PROTOCOL_TCP : NET_PROTOCOL_UDP;
    return RT_OK;
}

RtResult CRtIMConnProvider::StopListen() {
    RT_INFO_TRACE_THIS("CRtIMConnProvider::StopListen, m_connections=" << m_connections.size());
    // These are the accepted connections still waiting for a preface; those already handed to a
    // sink are no longer in the list and are not touched.
    for (CRtAutoPtr<CRtIMConnection>& conn : m_connections) conn->Disconnect(0);
    m_connections.clear();
    struct {
        CRtAutoPtr<IRtAcceptor>& slot;
        const char* line;
    } slots[] = {
        {m_acceptorCommand, "CRtIMConnProvider::Destroy, stop tcp"},
        {m_acceptorCommand443, "CRtIMConnProvider::Destroy, stop tcp443"},
        {m_acceptorCommand80, "CRtIMConnProvider::Destroy, stop tcp80"},
        {m_acceptorDataUdp, "CRtIMConnProvider::Destroy, stop data udp"},
        {m_acceptorDataTcp, "CRtIMConnProvider::Destroy, stop data tcp"},
        {m_acceptorDataRudp, "CRtIMConnProvider::Destroy, stop data rudp"},
    };
    for (auto& entry : slots) {
        if (!entry.slot.Get()) continue;
        RT_INFO_TRACE_THIS(entry.line);
        entry.slot->StopListen(0);
        // An empty slot lets a later Listen or AddedListen create a new acceptor, and makes a
        // second StopListen skip it.
        entry.slot = nullptr;
    }
    return RT_OK;
}

void CRtIMConnProvider::OnConnectIndication(int /*aResult*/, IRtTransport* aTrpt,
                                            IRtAcceptorConnectorId* /*aRequestId*/) {
    if (!aTrpt) return;
    CRtAutoPtr<CRtIMConnection> conn(new CRtIMConnection(aTrpt));
    uint32_t type = 0;
    conn->GetOption(RT_OPT_TRANSPORT_TYPE, &type);
    // A transport with the UDP flag sends no preface here and goes straight to the data sink.
    // Without such a sink it is dropped with the local reference.
    if (type & RT_CONNECTION_TYPE_UDP) {
        if (m_pSinkData) m_pSinkData->OnConnectionReady(RT_OK, conn.Get(), nullptr);
        return;
    }
    // Bounds what peers that never send a preface can hold. New connections are added at the back,
    // so the front one is the oldest.
    if (m_connections.size() >= kMaxPending) {
        RT_WARNING_TRACE_THIS(
            "CRtIMConnProvider::OnConnectIndication, too many connections "
            "without preface, drop the oldest. pending="
            << m_connections.size());
        m_connections.pop_front();
    }
    conn->Initialize(this);
    m_connections.push_back(conn);
}

void CRtIMConnProvider::OnReceiveData(CRtMessageBlock& aData, IConnection* aConn) {
    const CRtString bytes = aData.FlattenChained();
    if (!IsPreface(bytes)) {
        RT_WARNING_TRACE_THIS("CRtIMConnProvider::OnReceiveData, receive error hand pdu. data: "
                              << HexDump(bytes) << " len=" << bytes.size());
        // The connection is not removed here: it stays pending until a good preface follows, it
        // disconnects, or the sweep or the limit drops it.
        return;
    }
    // The cast keeps a byte of 0x80 or more from turning into a huge unsigned number through sign
    // extension.
    IConnProviderSink* sink = SinkOf(static_cast<unsigned char>(bytes[3]));
    // The pending list still holds its reference during this call, so the sink can take its own
    // before the entry is removed.
    if (sink) sink->OnConnectionReady(RT_OK, aConn, nullptr);
    // Handed over or not, it is no longer pending; one nobody took ends with its last reference.
    OnDisconnect(0, aConn);
}

// Also serves OnReceiveData as the removal step, with reason 0 to keep it out of the log. A
// connection that is not in the list is ignored.
void CRtIMConnProvider::OnDisconnect(int aReason, IConnection* aConn) {
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
        if (it->Get() != aConn) continue;
        if (aReason != 0)
            RT_INFO_TRACE_THIS("CRtIMConnProvider::OnDisconnect, pending connection gone. reason="
                               << aReason << " conn=" << (const void*)aConn);
        m_connections.erase(it);
        return;
    }
}

void CRtIMConnProvider::OnSend(IConnection* /*aConn*/) {}

void CRtIMConnProvider::OnTimer(CRtTimerWrapper* /*aId*/) {
    const int64_t now = GetTickCountEx();
    auto end = m_connections.begin();
    // The list is in order of arrival, so the scan can stop at the first connection young enough
    // to stay. As the sweep runs every 5 seconds, a connection may outlast the limit by about that
    // long.
    while (end != m_connections.end() && (*end)->GetStartTime() < now &&
           now - (*end)->GetStartTime() > kPendingLimitMsec)
        ++end;
    if (end == m_connections.begin()) return;
    RT_INFO_TRACE_THIS("CRtIMConnProvider::OnTimer, drop connections without preface. count="
                       << std::distance(m_connections.begin(), end));
    m_connections.erase(m_connections.begin(), end);
}

void CRtIMConnProvider::GenerateMonitorInfo(CRtString& aText) {
    CStatisticsData::GenerateMonitorInfo(aText);
}

RtResult CRtIMConnProvider::Connect(IConnProviderSink* aSink, unsigned int aNumber,
                                    const TransportAddress* aAddresses, Event_Type aEventType,
                                    CRtTimeValue* aTimeout, int aSync) {
    RT_INFO_TRACE("CRtIMConnProvider::Connect, pSink=" << (const void*)aSink << ",address aNumber="
                                                       << aNumber << ",aEventType=" << aEventType
                                                       << ",aSync=" << aSync);
    return Connect_i(aSink, aNumber, aAddresses, aEventType, aTimeout, aSync, 1);
}

RtResult CRtIMConnProvider::ConnectData(IConnProviderSink* aSink, unsigned int aNumber,
                                        TransportAddress* aAddresses, Event_Type aEventType) {
    RT_INFO_TRACE("CRtIMConnProvider::ConnectData, pSink=" << (const void*)aSink
                                                           << ",address aNumber=" << aNumber
                                                           << ",aEventType=" << aEventType);
    // One second per address plus 5, so 3 addresses get 8 seconds; without aSync the candidates
    // start one per second, and a longer list needs more time.
    CRtTimeValue timeout(static_cast<long>(aNumber) + 5, 0);
    return Connect_i(aSink, aNumber, aAddresses, aEventType, &timeout, 0, 0);
}

RtResult CRtIMConnProvider::Connect_i(IConnProviderSink* pSink, unsigned int aNumber,
                                      const TransportAddress* aAddresses, Event_Type aEventType,
                                      CRtTimeValue* aTimeout, int aSync, int aReliable) {
    RT_ASSERTE_RETURN(0 != aNumber && aAddresses && pSink, RT_ERROR_INVALID_ARG);
    CRtAutoPtr<IRtDetectionConnector> detection;
    RtResult rv =
        CRtConnectionManager::Instance()->CreateDetectionConnectionClient(detection.ParaOut());
    if (RT_FAILED(rv)) return rv;

    CRtInetAddr connectAddr;
    unsigned added = 0;
    for (unsigned int i = 0; i < aNumber; ++i) {
        const TransportAddress& entry = aAddresses[i];
        uint32_t words[2] = {0, 0};
        // One entry may give two candidates: TCP is tried directly and through a proxy.
        const unsigned count = CandidatesOf(entry.m_nType, aEventType, aReliable, words);
        if (count == 0) {
            RT_INFO_TRACE("CRtIMConnProvider::Connect, WRONG CONNECTION type");
            continue;
        }
        if (words[0] == RT_CONNECTION_TYPE_RLB_TCP)
            RT_INFO_TRACE_THIS("CRtIMConnProvider::Connect_i, use reliable tcp.");
        // Overwritten for each usable entry, so after the loop it holds the last one's address.
        // That is the only address CancelConnect can compare for this connect.
        connectAddr = CRtInetAddr(entry.m_strHost.c_str(), entry.m_wPort);
        CRtTimeValue limit(kCandidateTimeLimitSec, 0);
        for (unsigned w = 0; w < count; ++w)
            if (RT_SUCCEEDED(detection->AddConnection(words[w], connectAddr, &limit))) ++added;
    }

    CRtAutoPtr<CRtIMConnector> connector(
        new CRtIMConnector(*this, detection.Get(), pSink, aEventType));
    connector->SetAddress(connectAddr);
    // Listed before the race starts, so that RemoveConnector can find it however early the outcome
    // arrives.
    m_connectors.push_back(connector);
    // With no candidate the caller still gets RT_OK and the failure is left to the connector, so
    // RT_OK means only that the attempt was taken on.
    if (added == 0) {
        connector->ReportFailureLater();
        return RT_OK;
    }
    // A nonzero aSync starts all candidates together; otherwise they start one second apart.
    detection->StartDetectionConnect(connector.Get(), aTimeout,
                                     aSync ? IRtDetectionConnector::DETECT_ALL_AT_ONCE
                                           : IRtDetectionConnector::DETECT_ONE_PER_SECOND,
                                     nullptr);
    return RT_OK;
}

void CRtIMConnProvider::RemoveConnector(CRtIMConnector* aConnector) {
    for (auto it = m_connectors.begin(); it != m_connectors.end(); ++it) {
        if (it->Get() != aConnector) continue;
        // Drops the list's reference, which may be the last, so a caller that goes on using the
        // connector needs its own.
        m_connectors.erase(it);
        return;
    }
}

RtResult CRtIMConnProvider::CancelConnect(IConnProviderSink* aSink, TransportAddress* aAddr,
                                          int aMultiPort) {
    RT_INFO_TRACE("CRtIMConnProvider::CancelConnect, pSink="
                  << (const void*)aSink << ",address=" << (aAddr ? aAddr->m_strHost.c_str() : "")
                  << ",multiport=" << aMultiPort);
    for (auto it = m_connectors.begin(); it != m_connectors.end();) {
        CRtIMConnector* connector = it->Get();
        const CRtInetAddr& addr = connector->GetAddress();
        // With aMultiPort 0, cancelling port 80 of a host spares the same sink's connect to port
        // 443 there; with aMultiPort 1 both are cancelled. A null aAddr spares none of the sink's
        // connects.
        const bool sameHostOtherPort = aAddr && addr.GetIpDisplayName() == aAddr->m_strHost &&
                                       !aMultiPort && addr.GetPort() != aAddr->m_wPort;
        if (connector->GetSink() != aSink || sameHostOtherPort) {
            ++it;
            continue;
        }
        // The entry is erased only afterwards, so the connector outlives its own call. That call
        // must not lead to RemoveConnector, which would invalidate the iterator.
        connector->CancelConnect();
        it = m_connectors.erase(it);
    }
    return RT_OK;
}
