/*
 * Builds connectors and acceptors from a connection type word. The public calls ask LocateCaller
 * where they run, then go to the _i builders or hand out a proxy that carries the word. A layered
 * word takes a detour: the CreateCn functions send its kind bits alone back into the _i builder
 * for the lower object, wrap that in a framing object and replace the word. Objects are held by
 * CRtAutoPtr on the way, so an error return releases what was already made, and a success leaves
 * the caller one reference.
 */
#include "util/network/RtConnectionManager.h"

#include "util/framework/RtInetAddr.h"
#include "util/framework/RtThread.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/RtDebug.h"
#include "util/h/RtUtilTemplates.h"
#include "util/network/RtAcceptorTcp.h"
#include "util/network/RtAcceptorThreadProxy.h"
#include "util/network/RtAcceptorUdp.h"
#include "util/network/RtCnLenPkg.h"
#include "util/network/RtConnAcceptorT.h"
#include "util/network/RtConnConnectorT.h"
#include "util/network/RtConnRlbTcpClient.h"
#include "util/network/RtConnRlbTcpServer.h"
#include "util/network/RtConnectorThreadProxy.h"
#include "util/network/RtConnectorWrapper.h"
#include "util/network/RtDetectionConnector.h"
#include "util/network/RtRudpConnClient.h"
#include "util/network/RtRudpConnServer.h"

namespace {
// Made when the library is loaded, gone at process exit; it has no state.
CRtConnectionManager s_Manager;

// The word a reliable TCP framing object reports: its layers without a kind.
const uint32_t kRlbTcpFramingWord = RT_CONNECTION_TYPE_RLB_TCP & RT_CONNECTION_TYPE_MASK_LAYERS;

// All bits of the pattern must be set, and further bits do not matter. Were the pattern
// 0x00060000, the word 0x00070001 would match and 0x00020001 would not. The proxy pattern counts
// for clients only, as no acceptor is built for a proxied kind.
bool IsReliableTcpWord(uint32_t aType, bool aClient) {
    return (aType & RT_CONNECTION_TYPE_RLB_TCP_MATCH) == RT_CONNECTION_TYPE_RLB_TCP_MATCH ||
           (aClient && (aType & RT_CONNECTION_TYPE_RLB_TCP_PROXY_MATCH) ==
                           RT_CONNECTION_TYPE_RLB_TCP_PROXY_MATCH);
}

bool IsRudpWord(uint32_t aType) {
    return (aType & RT_CONNECTION_TYPE_RUDP_MATCH) == RT_CONNECTION_TYPE_RUDP_MATCH;
}

// The network thread, and whether the caller is on it. RT_ERROR_NOT_INITIALIZED without a network
// thread; RT_ERROR_FAILURE for a caller off it that is no framework thread, as a proxy would have
// nowhere to report.
RtResult LocateCaller(CRtThread*& aNetwork, bool& aOnNetwork, const char* aWho) {
    CRtThreadManager* manager = CRtThreadManager::Instance();
    // A missing thread manager is treated like a missing network thread.
    aNetwork = manager ? manager->GetThread(CRtThreadManager::TT_NETWORK) : nullptr;
    if (!aNetwork) {
        RT_ERROR_TRACE(aWho << ", no network thread.");
        return RT_ERROR_NOT_INITIALIZED;
    }
    aOnNetwork = CRtThreadManager::IsEqualCurrentThread(aNetwork->GetThreadId());
    // Asked only off the network thread, since only then is a proxy needed that reports back to
    // the calling thread.
    if (!aOnNetwork && !manager->GetThread(CRtThreadManager::TT_CURRENT)) {
        RT_ERROR_TRACE(aWho << ", the calling thread is no framework thread.");
        return RT_ERROR_FAILURE;
    }
    return RT_OK;
}

// Gives the caller the object with the one reference it will release.
template <class Interface>
RtResult HandOut(const CRtAutoPtr<Interface>& aObject, Interface*& aOut) {
    // Some callers pass a temporary CRtAutoPtr as the sole owner, so the reference added here
    // keeps the object alive once that is gone. aObject must not be null, as it is used unchecked.
    aOut = aObject.Get();
    aOut->AddReference();
    return RT_OK;
}
}  // namespace

CRtConnectionManager* CRtConnectionManager::Instance() { return &s_Manager; }

RtResult CRtConnectionManager::CreateConnectionClient(uint32_t aType, IRtConnector*& aConnector) {
    // Cleared first, so that every error return leaves the caller with null and not with a stale
    // pointer.
    aConnector = nullptr;
    CRtThread* network = nullptr;
    bool onNetwork = false;
    RtResult rv = LocateCaller(network, onNetwork, "CRtConnectionManager::CreateConnectionClient");
    if (rv != RT_OK) return rv;
    if (onNetwork) return CreateConnectionClient_i(aType, aConnector);
    return HandOut(CRtAutoPtr<IRtConnector>(new CRtConnectorThreadProxy(aType, network, nullptr)),
                   aConnector);
}

RtResult CRtConnectionManager::CreateConnectionServer(uint32_t aType, IRtAcceptor*& aAcceptor) {
    aAcceptor = nullptr;
    CRtThread* network = nullptr;
    bool onNetwork = false;
    RtResult rv = LocateCaller(network, onNetwork, "CRtConnectionManager::CreateConnectionServer");
    if (rv != RT_OK) return rv;
    // The word is passed by value, so the rewriting done inside for layered words never reaches
    // the caller.
    if (onNetwork) return CreateConnectionServer_i(aType, aAcceptor);
    return HandOut(CRtAutoPtr<IRtAcceptor>(new CRtAcceptorThreadProxy(aType, network, nullptr)),
                   aAcceptor);
}

// Unlike the two calls above, this one does not ask which thread it is on and never hands out a
// proxy.
RtResult CRtConnectionManager::CreateDetectionConnectionClient(IRtDetectionConnector*& aConnector) {
    aConnector = nullptr;
    return CreateDetectionConnector(aConnector);
}

RtResult CRtConnectionManager::CreateConnectionClient_i(uint32_t aType, IRtConnector*& aConnector) {
    aConnector = nullptr;
    CRtAutoPtr<IRtConnector> result;
    RtResult rv = RT_OK;
    // The call rewrites aType through its reference, so the switch below sees the framing object's
    // word. A TCP kind with the length package layer comes back as
    // RT_CONNECTION_TYPE_LENGTH_PACKAGE, lands in a case that only breaks, and the result built
    // here is handed out. The lower object is asked for with the kind bits alone, which keeps the
    // recursion from going on.
    if (aType & RT_CONNECTION_TYPE_MASK_LAYERS) {
        rv = CreateCnConnectionClient(aType, result.ParaOut());
        if (rv != RT_OK) return rv;
    }
    switch (aType) {
        case RT_CONNECTION_TYPE_TCP:
        case RT_CONNECTION_TYPE_UDP:
        case RT_CONNECTION_TYPE_SSL_DIRECT:
        case RT_CONNECTION_TYPE_SSL_BROWSER_PROXY:
        case RT_CONNECTION_TYPE_SSL:
        case RT_CONNECTION_TYPE_TCP_WITH_PROXY: {
            CRtConnectorWrapper* wrapper = new CRtConnectorWrapper;
            // Owned before Init runs, so that the return after a failed Init releases the wrapper.
            result = wrapper;
            rv = wrapper->Init(aType);
            if (rv != RT_OK) return rv;
            break;
        }
        case RT_CONNECTION_TYPE_DETECTION_TCP_PROXY: {
            // The proxied attempt first, the direct one a second later.
            CRtAutoPtr<IRtDetectionConnector> detection;
            // The pointer takes over the reference CreateDetectionConnector adds. A step runs only
            // if the one before it succeeded; after a failure the return releases the connector
            // with whatever was added to it.
            rv = CreateDetectionConnector(detection.ParaOut());
            if (rv == RT_OK)
                rv = detection->AddConnection(RT_CONNECTION_TYPE_TCP_WITH_PROXY, CRtInetAddr());
            if (rv == RT_OK) rv = detection->AddConnection(RT_CONNECTION_TYPE_TCP, CRtInetAddr());
            if (rv != RT_OK) return rv;
            result = detection.Get();
            break;
        }
        case RT_CONNECTION_TYPE_LENGTH_PACKAGE:
        case RT_CONNECTION_TYPE_RUDP:
        case kRlbTcpFramingWord:
            break;  // the framing connector
        // Judges words without layers only: a layered word has by now become one of the framing
        // words above or has returned with an error.
        default:
            RT_ERROR_TRACE("CRtConnectionManager::CreateConnectionClient_i, wrong type=" << aType);
            return RT_ERROR_INVALID_ARG;
    }
    // The framing cases build nothing themselves, so this check stands between an empty result and
    // HandOut, which would dereference it.
    if (!result.Get()) return RT_ERROR_FAILURE;
    return HandOut(result, aConnector);
}

RtResult CRtConnectionManager::CreateConnectionServer_i(uint32_t aType, IRtAcceptor*& aAcceptor) {
    aAcceptor = nullptr;
    CRtAutoPtr<IRtAcceptor> result;
    if (aType & RT_CONNECTION_TYPE_MASK_LAYERS) {
        RtResult rv = CreateCnConnectionServer(aType, result.ParaOut());
        if (rv != RT_OK) return rv;
    }
    // Only TCP and UDP have an acceptor of their own. Another kind, such as SSL, ends in the
    // default case, and so does a layered word over such a kind, because its lower acceptor is
    // asked for through this same switch.
    switch (aType) {
        case RT_CONNECTION_TYPE_TCP:
            result = new CRtAcceptorTcp;
            break;
        case RT_CONNECTION_TYPE_UDP:
            result = new CRtAcceptorUdp;
            break;
        case RT_CONNECTION_TYPE_LENGTH_PACKAGE:
        case RT_CONNECTION_TYPE_RUDP:
        case kRlbTcpFramingWord:
            break;  // the framing acceptor
        default:
            RT_ERROR_TRACE("CRtConnectionManager::CreateConnectionServer, wrong type=" << aType);
            return RT_ERROR_INVALID_ARG;
    }
    if (!result.Get()) return RT_ERROR_FAILURE;
    return HandOut(result, aAcceptor);
}

RtResult CRtConnectionManager::CreateCnConnectionClient(uint32_t& aType,
                                                        IRtConnector*& aConnector) {
    aConnector = nullptr;
    // Layers and attributes are cut off for the lower connector, which knows nothing of them; the
    // framing connector still gets the whole word.
    uint32_t kind = aType & RT_CONNECTION_TYPE_MASK_KIND;
    CRtAutoPtr<IRtConnector> lower;
    IRtConnector* framing = nullptr;
    uint32_t framingWord = 0;
    RtResult rv = RT_OK;
    // The order of the tests decides for a word that fits more than one: reliable TCP comes before
    // length package, and that before RUDP.
    if (IsReliableTcpWord(aType, true)) {
        rv = CreateConnectionClient_i(kind, lower.ParaOut());
        if (rv == RT_OK) rv = CreateRlbTcpConnector(lower.Get(), aType, framing);
        framingWord = kRlbTcpFramingWord;
    } else if (aType & RT_CONNECTION_TYPE_LENGTH_PACKAGE) {
        rv = CreateConnectionClient_i(kind, lower.ParaOut());
        if (rv == RT_OK) framing = new CConnConnectorT<CLenPkgConn>(lower.Get(), aType, 0);
        framingWord = RT_CONNECTION_TYPE_LENGTH_PACKAGE;
    } else if (IsRudpWord(aType)) {
        rv = CreateConnectionClient_i(kind, lower.ParaOut());
        if (rv == RT_OK) rv = CreateRudpConnector(lower.Get(), aType, framing);
        framingWord = RT_CONNECTION_TYPE_RUDP;
    } else {
        // The layers match no stack. Nothing has been built yet, and aType is unchanged.
        return RT_ERROR_FAILURE;
    }
    // After a failure framing is still null, and the pointer in lower releases a lower connector
    // that was already made.
    if (rv != RT_OK) return rv;
    // Replaced only on success and only now, because the builders above need the full word with
    // its attributes.
    aType = framingWord;
    return HandOut(CRtAutoPtr<IRtConnector>(framing), aConnector);
}

RtResult CRtConnectionManager::CreateCnConnectionServer(uint32_t& aType, IRtAcceptor*& aAcceptor) {
    aAcceptor = nullptr;
    uint32_t kind = aType & RT_CONNECTION_TYPE_MASK_KIND;
    CRtAutoPtr<IRtAcceptor> lower;
    IRtAcceptor* framing = nullptr;
    uint32_t framingWord = 0;
    RtResult rv = RT_OK;
    // Called with false, so a word that fits only the proxy pattern is not taken for reliable TCP
    // here, though the client side would accept it.
    if (IsReliableTcpWord(aType, false)) {
        rv = CreateConnectionServer_i(kind, lower.ParaOut());
        if (rv == RT_OK) rv = CreateRlbTcpAcceptor(lower.Get(), aType, framing);
        framingWord = kRlbTcpFramingWord;
    } else if (aType & RT_CONNECTION_TYPE_LENGTH_PACKAGE) {
        rv = CreateConnectionServer_i(kind, lower.ParaOut());
        if (rv == RT_OK)
            framing = new CConnAcceptorT<CLenPkgConn>(
                lower.Get(), new CConnAcceptorSinkT<CLenPkgConn>, aType, 1);
        framingWord = RT_CONNECTION_TYPE_LENGTH_PACKAGE;
    } else if (IsRudpWord(aType)) {
        rv = CreateConnectionServer_i(kind, lower.ParaOut());
        if (rv == RT_OK) {
            RT_INFO_TRACE("CRtConnectionManager::CreateCnConnectionServer, RUDP");
            // The word's kind bits hold UDP, the only kind whose acceptor is a UDP one.
            if (kind == RT_CONNECTION_TYPE_UDP)
                static_cast<CRtAcceptorUdp*>(lower.Get())->ListenForRudp();
            // Made after ListenForRudp, so the UDP acceptor has been told of its use before anyone
            // can start listening through the framing acceptor.
            rv = CreateRudpAcceptor(lower.Get(), aType, framing);
        }
        framingWord = RT_CONNECTION_TYPE_RUDP;
    } else {
        return RT_ERROR_FAILURE;
    }
    if (rv != RT_OK) return rv;
    aType = framingWord;
    return HandOut(CRtAutoPtr<IRtAcceptor>(framing), aAcceptor);
}

RtResult CRtConnectionManager::CreateRudpConnector(IRtConnector* aLower, uint32_t aType,
                                                   IRtConnector*& aConnector) {
    // The new connector comes back without a reference of its own; HandOut in
    // CreateCnConnectionClient adds the caller's. This cannot fail, but returns a result so that
    // the caller can treat it like the step before it.
    aConnector = new CConnConnectorT<CRtRudpConnClient>(aLower, aType, 1);
    return RT_OK;
}

// Server connections keep alive only when the word asks for it.
RtResult CRtConnectionManager::CreateRudpAcceptor(IRtAcceptor* aLower, uint32_t aType,
                                                  IRtAcceptor*& aAcceptor) {
    // The last argument is 1 with the keep-alive bit set and 0 without it, whereas the reliable
    // TCP and length package acceptors get 1 whatever the word says.
    aAcceptor = new CConnAcceptorT<CRtRudpConnServer>(
        aLower, new CConnAcceptorSinkT<CRtRudpConnServer>, aType,
        (aType & RT_CONNECTION_TYPE_KEEPALIVE) ? 1 : 0);
    return RT_OK;
}

RtResult CRtConnectionManager::CreateRlbTcpConnector(IRtConnector* aLower, uint32_t aType,
                                                     IRtConnector*& aConnector) {
    // Unlike the RUDP connector, which passes 1, this one passes 0 as the last argument, as the
    // length package connector does.
    aConnector = new CConnConnectorT<CRtConnRlbTcpClient>(aLower, aType, 0);
    return RT_OK;
}

RtResult CRtConnectionManager::CreateRlbTcpAcceptor(IRtAcceptor* aLower, uint32_t aType,
                                                    IRtAcceptor*& aAcceptor) {
    // aType is still the full word here, attributes included, as CreateCnConnectionServer replaces
    // it only after this call. As with the other framing builders, the reference is left to
    // HandOut.
    aAcceptor = new CConnAcceptorT<CRtConnRlbTcpServer>(
        aLower, new CConnAcceptorSinkT<CRtConnRlbTcpServer>, aType, 1);
    return RT_OK;
}

// The caller's reference comes with it.
RtResult CRtConnectionManager::CreateDetectionConnector(IRtDetectionConnector*& aConnector) {
    // Adds the reference itself, unlike the framing builders, because neither caller puts this
    // pointer through HandOut: one returns it as it is, the other receives it in a CRtAutoPtr
    // through ParaOut.
    aConnector = new CRtDetectionConnector;
    aConnector->AddReference();
    return RT_OK;
}
