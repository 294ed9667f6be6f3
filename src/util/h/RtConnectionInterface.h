#ifndef RT_CONNECTION_INTERFACE_H
#define RT_CONNECTION_INTERFACE_H

#include <cstdint>

#include "util/h/RtDefines.h"
#include "util/h/RtReferenceControl.h"

class CRtMessageBlock;
class CRtInetAddr;
class CRtTimeValue;

// Connection type word: the low 16 bits name the transport kind, the high bits add layers.
const uint32_t RT_CONNECTION_TYPE_MASK_KIND = 0x0000FFFF;
const uint32_t RT_CONNECTION_TYPE_MASK_LAYERS = 0xFFFF0000;

const uint32_t RT_CONNECTION_TYPE_NONE = 0;
const uint32_t RT_CONNECTION_TYPE_TCP = 1;
const uint32_t RT_CONNECTION_TYPE_UDP = 2;
// Kinds for which no connector exists; the HTTP client channel asks for them for https.
const uint32_t RT_CONNECTION_TYPE_SSL_DIRECT = 4;
const uint32_t RT_CONNECTION_TYPE_SSL_BROWSER_PROXY = 8;
const uint32_t RT_CONNECTION_TYPE_SSL = 12;
// Reported by HTTP channels through RT_OPT_TRANSPORT_TYPE; never built by the manager.
const uint32_t RT_CONNECTION_TYPE_HTTP = 48;
const uint32_t RT_CONNECTION_TYPE_HTTPS = 192;
// Client side only.
const uint32_t RT_CONNECTION_TYPE_TCP_WITH_PROXY = 0x8000;
const uint32_t RT_CONNECTION_TYPE_DETECTION_TCP_PROXY = 0x8001;

const uint32_t RT_CONNECTION_TYPE_LENGTH_PACKAGE = 0x10000;
const uint32_t RT_CONNECTION_TYPE_PACKAGE = 0x20000;
const uint32_t RT_CONNECTION_TYPE_KEEPALIVE = 0x40000;
const uint32_t RT_CONNECTION_TYPE_RECONNECT = 0x80000;
const uint32_t RT_CONNECTION_TYPE_SEND_ACK = 0x100000;
const uint32_t RT_CONNECTION_TYPE_PACKAGE_SENDER = 0x10000000;

// Combinations the connection manager tests, in this order.
const uint32_t RT_CONNECTION_TYPE_RLB_TCP_MATCH = 0x60001;        // (word & m) == m
const uint32_t RT_CONNECTION_TYPE_RLB_TCP_PROXY_MATCH = 0x68000;  // client side
const uint32_t RT_CONNECTION_TYPE_RUDP_MATCH = 0x120002;          // (word & m) == m

// Words of the stacks in use.
const uint32_t RT_CONNECTION_TYPE_LENPKG_TCP = 0x10001;
const uint32_t RT_CONNECTION_TYPE_PKG_TCP = 0x60001;
const uint32_t RT_CONNECTION_TYPE_RLB_TCP = 0x1E0001;
const uint32_t RT_CONNECTION_TYPE_PKG_TCP_WITH_PROXY = 0x68000;
const uint32_t RT_CONNECTION_TYPE_RLB_TCP_WITH_PROXY = 0x1E8000;
const uint32_t RT_CONNECTION_TYPE_RUDP = 0x120002;

// Transport options: SetOption/GetOption numbers; the argument points to the value.
const unsigned int RT_OPT_TRANSPORT_FIO_NREAD = 101;           // uint32_t, get
const unsigned int RT_OPT_TRANSPORT_HANDLE = 103;              // int
const unsigned int RT_OPT_TRANSPORT_LOCAL_ADDR = 104;          // CRtInetAddr, get
const unsigned int RT_OPT_TRANSPORT_PEER_ADDR = 105;           // CRtInetAddr
const unsigned int RT_OPT_TRANSPORT_ALIVE = 106;               // int, get
const unsigned int RT_OPT_TRANSPORT_TYPE = 107;                // uint32_t type word, get
const unsigned int RT_OPT_TRANSPORT_KEEPALIVE = 108;           // int, set
const unsigned int RT_OPT_TRANSPORT_RCVBUF = 109;              // int
const unsigned int RT_OPT_TRANSPORT_SNDBUF = 110;              // int
const unsigned int RT_OPT_LOWER_TRANSPORT = 112;               // IRtTransport*
const unsigned int RT_OPT_TRANSPORT_TOS = 113;                 // int, set
const unsigned int RT_OPT_TRANSPORT_MAX_DATAGRAM_SIZE = 114;   // int
const unsigned int RT_OPT_TRANSPORT_OBSERVER = 116;            // IRtObserver*, set
const unsigned int RT_OPT_TRANSPORT_RTT = 117;                 // int, get
const unsigned int RT_OPT_TRANSPORT_MAX_SEND_BUFFER = 132;     // int
const unsigned int RT_OPT_TRANSPORT_KEEPALIVE_INTERVAL = 134;  // uint16_t seconds

// Disconnect and connect reasons of the network layer.
const RtResult RT_ERROR_NETWORK_SOCKET_ERROR = 20001;  // socket call failed or peer closed
const RtResult RT_ERROR_NETWORK_CONNECTION_RESET = 20002;
const RtResult RT_ERROR_NETWORK_CONNECTION_CLOSED = 20003;
const RtResult RT_ERROR_NETWORK_CONNECT_FAILED = 20005;
const RtResult RT_ERROR_NETWORK_CONNECT_TIMEOUT = 20006;
const RtResult RT_ERROR_NETWORK_DNS_FAILURE = 20007;
const RtResult RT_ERROR_NETWORK_PROXY_REFUSED = 20008;  // also: a credentials prompt cancelled
const RtResult RT_ERROR_NETWORK_PROXY_LATE_FAILURE = 20009;
const RtResult RT_ERROR_NETWORK_UNEXPECTED_DATAGRAM = 20020;
const RtResult RT_ERROR_NETWORK_INVALID_CONNECT_PDU = 20021;
const RtResult RT_ERROR_NETWORK_PEER_SHUTDOWN = 20022;
const RtResult RT_ERROR_NETWORK_CONNECT_REFUSED = 20023;
const RtResult RT_ERROR_NETWORK_CONNECTION_LOST = 20024;
const RtResult RT_ERROR_NETWORK_INVALID_PDU_TYPE = 20025;
const RtResult RT_ERROR_NETWORK_NO_FREE_CHANNEL = 20026;
const RtResult RT_ERROR_NETWORK_TICKET_MISMATCH = 20027;

// Delivery classes of the reliable UDP connection; other transports ignore them.
enum RtRudpReliability {
    RT_RUDP_UNRELIABLE = 0,
    RT_RUDP_UNRELIABLE_SEQUENCED = 1,
    RT_RUDP_RELIABLE = 2,
    RT_RUDP_RELIABLE_SEQUENCED = 3,
    RT_RUDP_RELIABLE_ORDERED = 4,
};

// Per-call record for OnReceive/OnSend; no transport fills one in, every caller passes null.
class CRtTransportParameter {};

class IRtTransportSink;

class IRtTransport : public IRtReferenceControl {
public:
    // Level 0 is served first.
    enum DataPriority {
        DP_HIGH = 0,
        DP_MEDIUM_HIGH = 1,
        DP_MEDIUM = 2,
        DP_LOW = 3,
    };

    // The first call attaches the sink and starts the transport; a later call only replaces it.
    virtual RtResult OpenWithSink(IRtTransportSink* aSink) = 0;
    virtual IRtTransportSink* GetSink() = 0;

    // Sends aData from its read positions. aHandOver non-zero gives the chain to the callee
    // when the call returns RT_OK; on RT_ERROR_PARTIAL_DATA or a failure the chain stays the
    // caller's.
    virtual RtResult SendData(CRtMessageBlock& aData, int aSendNow = 1, int aHandOver = 0,
                              DataPriority aPriority = DP_MEDIUM, int aNeedAck = 1) = 0;

    // The reliable UDP form; anything else sends as the plain form with aNeedAck 1.
    virtual RtResult SendData(CRtMessageBlock& aData, RtRudpReliability /*aReliability*/,
                              int /*aResendLimit*/, int aSendNow, int aHandOver,
                              DataPriority aPriority, unsigned char /*aChannel*/) {
        return SendData(aData, aSendNow, aHandOver, aPriority, 1);
    }

    virtual RtResult SetOption(unsigned int aCommand, void* aArg) = 0;
    virtual RtResult GetOption(unsigned int aCommand, void* aArg) = 0;

    // Closes the transport and detaches the sink; no callback follows.
    virtual RtResult Disconnect(int aReason) = 0;

    ~IRtTransport() override {}
};

// Callbacks of a transport, on the thread that owns it. Not reference counted.
class IRtTransportSink {
public:
    // aData is valid for the call only.
    virtual void OnReceive(CRtMessageBlock& aData, IRtTransport* aTrpt,
                           CRtTransportParameter* aPara = nullptr) = 0;
    // The transport takes data again after an RT_ERROR_PARTIAL_DATA.
    virtual void OnSend(IRtTransport* aTrpt, CRtTransportParameter* aPara = nullptr) = 0;
    // The transport ended for a reason other than the sink's own Disconnect; at most once.
    virtual void OnDisconnect(int aReason, IRtTransport* aTrpt) = 0;

    virtual ~IRtTransportSink() {}
};

class IRtAcceptorConnectorId : public IRtReferenceControl {
public:
    // 1 for a connector, 0 for an acceptor.
    virtual int IsConnector() = 0;

    ~IRtAcceptorConnectorId() override {}
};

// Reports accepted or connected transports. The transport carries no reference for the
// receiver: a sink that keeps it takes its own during the call.
class IRtAcceptorConnectorSink {
public:
    virtual void OnConnectIndication(int aReason, IRtTransport* aTrpt,
                                     IRtAcceptorConnectorId* aRequestId) = 0;

    virtual ~IRtAcceptorConnectorSink() {}
};

class IRtAcceptor : public IRtAcceptorConnectorId {
public:
    virtual RtResult StartListen(IRtAcceptorConnectorSink* aSink,
                                 const CRtInetAddr& aAddrListen) = 0;
    virtual RtResult StopListen(int aReason) = 0;

    ~IRtAcceptor() override {}
};

class IRtConnector : public IRtAcceptorConnectorId {
public:
    // The outcome always comes later, as exactly one OnConnectIndication unless cancelled.
    virtual void AsycConnect(IRtAcceptorConnectorSink* aSink, const CRtInetAddr& aAddrPeer,
                             CRtTimeValue* aTimeout = nullptr,
                             CRtInetAddr* aAddrLocal = nullptr) = 0;
    virtual RtResult CancelConnect() = 0;

    ~IRtConnector() override {}
};

// Races several candidate connectors; the first that connects is reported.
class IRtDetectionConnector : public IRtConnector {
public:
    enum DetectMode {
        DETECT_ALL_AT_ONCE = 0,
        DETECT_ONE_PER_SECOND = 1,
    };

    virtual RtResult AddConnection(uint32_t aType, const CRtInetAddr& aAddrPeer,
                                   CRtTimeValue* aTimeout = nullptr) = 0;
    virtual void StartDetectionConnect(IRtAcceptorConnectorSink* aSink,
                                       CRtTimeValue* aTimeout = nullptr,
                                       DetectMode aMode = DETECT_ALL_AT_ONCE,
                                       CRtInetAddr* aAddrLocal = nullptr) = 0;

    ~IRtDetectionConnector() override {}
};

#endif
