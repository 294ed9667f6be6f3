#include "util/network/RtChannelHttpClient.h"

#include <atomic>
#include <cstring>

#include "util/framework/RtInetAddr.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/RtDebug.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtTimeValue.h"
#include "util/network/RtConnectionManager.h"
#include "util/network/RtEventHttpClientAsyncOpen.h"
#include "util/network/RtHttpAtomList.h"

namespace {
std::atomic<IRtChannelHttpClientAuth::Factory> s_AuthFactory{nullptr};

const char kUserAgent[] = "brenvik httpclient";

// The address without its query and fragment, which may carry secrets.
CRtString UrlForLog(CRtHttpUrl* aUrl) {
    if (!aUrl) return CRtString("(null)");
    CRtString text = aUrl->GetAsciiSpec();
    size_t cut = text.find_first_of("?#");
    if (cut != CRtString::npos) text.resize(cut);
    return text;
}

CRtHttpAtom ResolveName(const CRtString& aName, int aCreate) {
    CRtHttpAtomList* atoms = CRtHttpAtomList::Instance();
    return atoms ? atoms->ResolveAtom(aName, aCreate) : CRtHttpAtom();
}

bool IsSuccess(int aStatus) { return aStatus >= 200 && aStatus < 300; }

// These headers join a second value to the first, so a reopen would repeat the word.
void SetKeepAlive(CRtHttpHeaderArray& aHead, const CRtHttpAtom& aConnection,
                  const CRtHttpAtom& aOther) {
    static const char kKeepAlive[] = "keep-alive";
    CRtString value;
    if (!aHead.GetHeader(aConnection, value) || value != kKeepAlive) {
        aHead.SetHeader(aConnection, CRtString());
        aHead.SetHeader(aConnection, kKeepAlive);
    }
    aHead.SetHeader(aOther, CRtString());
}
}  // namespace

void CRtChannelHttpClient::SetAuthFactory(IRtChannelHttpClientAuth::Factory aFactory) {
    s_AuthFactory.store(aFactory);
}

CRtChannelHttpClient::CRtChannelHttpClient(CRtHttpUrl* aURL, CRtHttpProxyInfo* aProxy)
    : CRtChannelHttpBase(static_cast<IRtChannelHttpClient*>(this)),
      m_pProxyInfo(aProxy),
      m_pUrl(aURL),
      m_Parser(m_ResponseHead, this),
      m_pChannelSink(nullptr),
      m_dwFlag(0),
      m_bNoBodyOption(0) {
    RT_INFO_TRACE_THIS("CRtChannelHttpClient::CRtChannelHttpClient, aURL="
                       << UrlForLog(aURL) << " aPi=" << static_cast<void*>(aProxy));
    Init_i();
}

CRtChannelHttpClient::CRtChannelHttpClient(CRtHttpUrl* aURL, unsigned aFlag)
    : CRtChannelHttpBase(static_cast<IRtChannelHttpClient*>(this)),
      m_pUrl(aURL),
      m_Parser(m_ResponseHead, this),
      m_pChannelSink(nullptr),
      m_dwFlag(aFlag),
      m_bNoBodyOption(0) {
    RT_INFO_TRACE_THIS("CRtChannelHttpClient::CRtChannelHttpClient, aURL=" << UrlForLog(aURL)
                                                                           << " aFlag=" << aFlag);
    Init_i();
}

void CRtChannelHttpClient::Init_i() {
    m_RequestHead.SetVersion(HTTP_VERSION_1_1);
    if (SetRequestMethod_i(CRtHttpAtomList::Get) == RT_OK) {
        m_RequestHead.SetHeader(CRtHttpAtomList::Host, m_pUrl->GetNameAndPort(0));
        m_RequestHead.SetHeader(CRtHttpAtomList::Accept, "*/*");
        m_RequestHead.SetHeader(CRtHttpAtomList::User_Agent, kUserAgent);
    }
    IRtChannelHttpClientAuth::Factory factory = s_AuthFactory.load();
    if (factory) m_pAuth.reset(factory(this));
}

CRtChannelHttpClient::~CRtChannelHttpClient() { Disconnect(0); }

uint32_t CRtChannelHttpClient::AddReference() {
    return CRtReferenceControlTimerDeleteT<CRtMutexNullSingleThread>::AddReference();
}

uint32_t CRtChannelHttpClient::ReleaseReference() {
    return CRtReferenceControlTimerDeleteT<CRtMutexNullSingleThread>::ReleaseReference();
}

RtResult CRtChannelHttpClient::OpenWithSink(IRtTransportSink* /*aSink*/) {
    return RT_ERROR_UNEXPECTED;
}

IRtTransportSink* CRtChannelHttpClient::GetSink() { return m_pSink; }

RtResult CRtChannelHttpClient::AsyncOpen(IRtChannelSink* aSink) {
    RT_ASSERTE_RETURN(aSink, RT_ERROR_INVALID_ARG);
    RT_ASSERTE_RETURN(m_pUrl, RT_ERROR_INVALID_ARG);
    if (aSink != m_pSink) {
        m_pSink = aSink;
        m_pChannelSink = aSink;
        if (m_pProxyInfo && m_pAuth) m_pAuth->OnOpenForNewSink();
    }
    // A second open replaces the connection there is; nothing may keep this channel as sink.
    ReleaseConnection_i();

    CRtString host;
    uint16_t port = 0;
    if (m_pProxyInfo) {
        SetKeepAlive(m_RequestHead, CRtHttpAtomList::Proxy_Connection, CRtHttpAtomList::Connection);
        host = m_pProxyInfo->GetHostName();
        port = m_pProxyInfo->GetPort();
    } else {
        SetKeepAlive(m_RequestHead, CRtHttpAtomList::Connection, CRtHttpAtomList::Proxy_Connection);
        host = m_pUrl->GetHostName();
        port = m_pUrl->GetPort();
    }
    m_bNeedHead = 1;
    return Connect_i(CRtInetAddr(host.c_str(), port));
}

RtResult CRtChannelHttpClient::Connect_i(const CRtInetAddr& aAddr) {
    uint32_t type = RT_CONNECTION_TYPE_TCP;
    if (m_pUrl->GetScheme() == CRtHttpUrl::s_pszSchemeHttps &&
        m_RequestHead.GetMethod() != CRtHttpAtomList::Connect) {
        type = (m_dwFlag & FLAG_BROWSER_PROXY) ? RT_CONNECTION_TYPE_SSL
                                               : RT_CONNECTION_TYPE_SSL_DIRECT;
    }
    if (m_dwFlag & FLAG_PACKAGE_SENDER) type += RT_CONNECTION_TYPE_PACKAGE_SENDER;
    if (type != RT_CONNECTION_TYPE_TCP) {
        // Only plain TCP has a connector. Off the network thread the connection manager would
        // hand out a proxy that refuses later; refusing here gives every thread the same answer
        // at once.
        RtResult rv =
            (type & RT_CONNECTION_TYPE_PACKAGE_SENDER) ? RT_ERROR_FAILURE : RT_ERROR_INVALID_ARG;
        RT_WARNING_TRACE_THIS(
            "CRtChannelHttpClient::Connect_i, no connector. type=" << type << " rv=" << rv);
        return rv;
    }

    RtResult rv =
        CRtConnectionManager::Instance()->CreateConnectionClient(type, m_pConnector.ParaOut());
    if (rv != RT_OK) return rv;
    CRtTimeValue timeout(static_cast<long>(kConnectTimeoutSeconds));
    m_pConnector->AsycConnect(this, aAddr, &timeout, nullptr);
    return RT_OK;
}

void CRtChannelHttpClient::OnConnectIndication(int aReason, IRtTransport* aTrpt,
                                               IRtAcceptorConnectorId* /*aRequestId*/) {
    RT_INFO_TRACE_THIS("CRtChannelHttpClient::OnConnectIndication, rv="
                       << aReason << " trpt=" << static_cast<void*>(aTrpt));
    if (aReason == RT_OK) aReason = AttachTransport_i(aTrpt);
    if (m_pChannelSink) m_pChannelSink->OnConnect(aReason, this);
}

RtResult CRtChannelHttpClient::AttachTransport_i(IRtTransport* aTrpt) {
    RT_ASSERTE_RETURN(aTrpt, RT_ERROR_NULL_POINTER);
    // A new connection starts with a new response, whatever the last one left half read.
    ClearParser_i();
    RtResult rv = aTrpt->OpenWithSink(static_cast<CRtChannelHttpBase*>(this));
    if (rv != RT_OK) return rv;
    m_pTransport = aTrpt;
    // Bytes left over from an earlier connection belong to no request on this one.
    if (m_pPending) {
        m_pPending->DestroyChained();
        m_pPending = nullptr;
    }
    m_bBlocked = 0;
    return RT_OK;
}

RtResult CRtChannelHttpClient::SendData(CRtMessageBlock& aData, int /*aSendNow*/, int aDestroy,
                                        DataPriority /*aPriority*/, int /*aNeedAck*/) {
    RT_ASSERTE_RETURN(m_pTransport, RT_ERROR_NOT_INITIALIZED);
    RtResult rv = RT_OK;
    if (m_bNeedHead) {
        if (!m_bNoContentLength) SetContentLength_i(m_RequestHead, &aData);
        CRtString head = m_RequestHead.Flatten();
        head += CRtHttpHeaderArray::s_szHttpHeaderNewLine;
        unsigned size = static_cast<unsigned>(head.size());
        CRtMessageBlock headBlock(size, head.data(), CRtMessageBlock::EXTERNAL_DATA, size);
        headBlock.Append(&aData);
        // A challenge to this request is answered by sending this body again. The resend
        // itself passes a copy of the kept body, which may therefore be replaced here.
        m_strKeptBody = aData.FlattenChained();
        rv = SendData_i(headBlock);
        if (rv != RT_OK) {
            RT_ERROR_TRACE_THIS(
                "CRtChannelHttpClient::SendPrivateData, it's impossible that sending first "
                "packet failed!");
            return rv;
        }
        if (m_bHeadOnce) m_bNeedHead = 0;
    } else {
        if (aData.GetChainedLength() == 0) return RT_ERROR_INVALID_ARG;
        rv = SendData_i(aData);
    }
    if (rv == RT_OK && aDestroy) aData.DestroyChained();
    return rv;
}

RtResult CRtChannelHttpClient::SetOption(unsigned int aCommand, void* aArg) {
    if (aCommand == RT_OPT_CHANNEL_HTTP_PARSER_NO_BODY) {
        RT_ASSERTE_RETURN(aArg, RT_ERROR_INVALID_ARG);
        m_bNoBodyOption = *static_cast<int*>(aArg);
        m_Parser.SetNoBody(m_bNoBodyOption);
        return RT_OK;
    }
    return SetOption_i(aCommand, aArg);
}

RtResult CRtChannelHttpClient::GetOption(unsigned int aCommand, void* aArg) {
    switch (aCommand) {
        case RT_OPT_TRANSPORT_TYPE:
            if (!aArg) return RT_ERROR_INVALID_ARG;
            *static_cast<uint32_t*>(aArg) =
                m_pUrl && m_pUrl->GetScheme() == CRtHttpUrl::s_pszSchemeHttps
                    ? RT_CONNECTION_TYPE_HTTPS
                    : RT_CONNECTION_TYPE_HTTP;
            return RT_OK;
        case RT_OPT_CHANNEL_HTTP_PARSER_NO_BODY:
            if (!aArg) return RT_ERROR_INVALID_ARG;
            *static_cast<int*>(aArg) = m_bNoBodyOption;
            return RT_OK;
        default:
            return GetOption_i(aCommand, aArg);
    }
}

RtResult CRtChannelHttpClient::Disconnect(int aReason) {
    m_strKeptBody.clear();
    return Close_t(aReason);
}

RtResult CRtChannelHttpClient::Close_t(int aReason) {
    if (m_pConnector) {
        m_pConnector->CancelConnect();
        m_pConnector = nullptr;
    }
    if (m_pAuth) m_pAuth->OnClose();
    m_pChannelSink = nullptr;
    return CRtChannelHttpBase::Close_t(aReason);
}

RtResult CRtChannelHttpClient::GetUrl(CRtHttpUrl*& aUrl) {
    if (!m_pUrl) return RT_ERROR_NOT_INITIALIZED;
    aUrl = m_pUrl.Get();
    aUrl->AddReference();
    return RT_OK;
}

RtResult CRtChannelHttpClient::SetPath(const CRtString& aPath) {
    RT_ASSERTE_RETURN(!aPath.empty(), RT_ERROR_NOT_FOUND);
    if (!m_RequestHead.SetRequestURI(aPath)) {
        RT_WARNING_TRACE_THIS("CRtChannelHttpClient::SetPath, refused. length="
                              << static_cast<unsigned>(aPath.size()));
        return RT_ERROR_INVALID_ARG;
    }
    return RT_OK;
}

RtResult CRtChannelHttpClient::SetOrAddRequestHeader(const CRtString& aName,
                                                     const CRtString& aValue) {
    CRtHttpAtom atHead = ResolveName(aName, 1);
    RT_ASSERTE_RETURN(atHead.get(), RT_ERROR_NOT_FOUND);
    // The head logs the name of a refused value, never the value.
    return m_RequestHead.SetHeader(atHead, aValue) ? RT_OK : RT_ERROR_INVALID_ARG;
}

RtResult CRtChannelHttpClient::SetRequestMethod(const CRtString& aMethod) {
    CRtHttpAtom method = ResolveName(aMethod, 0);
    if (!method.get()) return RT_ERROR_NOT_FOUND;
    return SetRequestMethod_i(method);
}

RtResult CRtChannelHttpClient::SetRequestMethod_i(const CRtHttpAtom& aMethod) {
    RT_ASSERTE_RETURN(m_pUrl, RT_ERROR_NOT_INITIALIZED);
    CRtString uri;
    if (aMethod == CRtHttpAtomList::Connect)
        uri = m_pUrl->GetNameAndPort(1);
    else if (m_pProxyInfo)
        uri = m_pUrl->GetAsciiSpec();
    else
        uri = m_pUrl->GetPath();
    size_t fragment = uri.find('#');
    if (fragment != CRtString::npos) uri.resize(fragment);
    if (!m_RequestHead.SetRequestURI(uri)) return RT_ERROR_INVALID_ARG;
    return m_RequestHead.SetMethod(aMethod) ? RT_OK : RT_ERROR_FAILURE;
}

RtResult CRtChannelHttpClient::GetRequestMethod(CRtString& aMethod) {
    const char* text = m_RequestHead.GetMethod().get();
    if (!text || !*text) return RT_ERROR_FAILURE;
    aMethod = text;
    return RT_OK;
}

RtResult CRtChannelHttpClient::GetResponseStatus(int& aStatus) {
    int status = m_ResponseHead.GetStatus();
    if (status == -1) return RT_ERROR_FAILURE;
    aStatus = status;
    return RT_OK;
}

RtResult CRtChannelHttpClient::GetResponseHeader(const CRtString& aName, CRtString& aValue) {
    CRtHttpAtom atHead = ResolveName(aName, 1);
    RT_ASSERTE_RETURN(atHead.get(), RT_ERROR_NOT_FOUND);
    return m_ResponseHead.GetHeader(atHead, aValue) ? RT_OK : RT_ERROR_FAILURE;
}

RtResult CRtChannelHttpClient::ParserHttpProtocol_t(CRtMessageBlock& aData) {
    if (m_bResponseFinished) ClearParser_i();
    if (m_Parser.IsFinished()) return RT_OK;
    RtResult rv = m_RequestHead.GetMethod() == CRtHttpAtomList::Connect
                      ? AnalyseConnectAnswer(aData)
                      : m_Parser.Analyse(aData);
    if (rv != RT_OK) return rv;
    return HandleResponse_i();
}

RtResult CRtChannelHttpClient::AnalyseConnectAnswer(CRtMessageBlock& aData) {
    for (CRtMessageBlock* mb = &aData;
         mb && m_ResponseHead.GetStatus() == -1 && !m_ResponseHead.HaveAllHeaders();
         mb = mb->GetNext()) {
        unsigned length = mb->GetTopLevelLength();
        if (length == 0) continue;
        const char* from = mb->GetTopLevelReadPtr();
        const char* lf = static_cast<const char*>(memchr(from, '\n', length));
        unsigned part = lf ? static_cast<unsigned>(lf - from) + 1 : length;
        CRtMessageBlock line(part, from, CRtMessageBlock::EXTERNAL_DATA, part);
        RtResult rv = m_Parser.Analyse(line);
        if (rv != RT_OK && rv != RT_ERROR_PARTIAL_DATA) return rv;
        mb->AdvanceTopLevelReadPtr(part - line.GetTopLevelLength());
        // The status line ended in this block, or the rest of it is still to come.
        if (lf || m_ResponseHead.GetStatus() != -1) break;
    }
    if (m_ResponseHead.GetStatus() == -1 && !m_ResponseHead.HaveAllHeaders())
        return RT_ERROR_PARTIAL_DATA;
    // After a success the connection is the tunnel: what follows the head is the peer's.
    m_Parser.SetNoBody(m_bNoBodyOption || IsSuccess(m_ResponseHead.GetStatus()));
    return m_Parser.Analyse(aData);
}

RtResult CRtChannelHttpClient::HandleResponse_i() {
    int status = m_ResponseHead.GetStatus();
    switch (status) {
        case 200:
            break;
        case 401:
            RT_INFO_TRACE_THIS("CRtChannelHttpClient::ParserHttpProtocol_t, status=" << status);
            // fall through
        case 407:
            if (!m_pAuth) {
                RT_WARNING_TRACE_THIS(
                    "CRtChannelHttpClient::ParserHttpProtocol_t, no authorization. status="
                    << status);
                return RT_ERROR_FAILURE;
            }
            return m_pAuth->OnChallenge();
        case 501:
        case 502:
        case 503:
        case 505:
            if (m_pAuth) m_pAuth->OnServerFailure();
            // fall through
        default:
            RT_WARNING_TRACE_THIS("CRtChannelHttpClient::ParserHttpProtocol_t status="
                                  << status << " text=" << m_ResponseHead.GetStatusText());
            break;
    }
    return DeliverContent_i();
}

RtResult CRtChannelHttpClient::DeliverContent_i() {
    CRtMessageBlock* content = nullptr;
    RtResult rv = m_Parser.GetContent(content);
    if (rv != RT_OK) return rv;
    if (m_pSink) {
        CRtMessageBlock empty(0u);
        m_pSink->OnReceive(content ? *content : empty, m_pTransportFace, nullptr);
    }
    if (content) content->DestroyChained();
    return RT_OK;
}

void CRtChannelHttpClient::OnDisconnect(int aReason, IRtTransport* aTrpt) {
    // A reply without length ends where the stream ends.
    if (m_Parser.AnalyseEndOfStream() == RT_OK) {
        RtResult rv = HandleResponse_i();
        if (rv == RT_ERROR_PARTIAL_DATA) return;
        if (rv != RT_OK) {
            CRtChannelHttpBase::OnDisconnect(rv, aTrpt);
            return;
        }
        // The user may have closed the channel on its reply.
        if (!m_pSink) return;
    }
    if (m_pAuth && m_pAuth->OnConnectionLost(aReason, aTrpt)) return;
    CRtChannelHttpBase::OnDisconnect(aReason, aTrpt);
}

int CRtChannelHttpClient::OnObserve(const char* aTopic, void* aData) {
    if (m_pAuth) m_pAuth->OnObserve(aTopic, aData);
    return 0;
}

int CRtChannelHttpClient::IsTransportAlive() {
    if (!m_pTransport) return 0;
    int alive = 0;
    return m_pTransport->GetOption(RT_OPT_TRANSPORT_ALIVE, &alive) == RT_OK && alive == 1;
}

RtResult CRtChannelHttpClient::TransferTransport(IRtTransport*& aTransport) {
    if (!m_pTransport) return RT_ERROR_NOT_INITIALIZED;
    aTransport = m_pTransport.Get();
    aTransport->AddReference();
    m_pTransport = nullptr;
    return RT_OK;
}

void CRtChannelHttpClient::ClearParser_i() {
    m_bResponseFinished = 0;
    m_Parser.Clear();
    // A tunnel's answer may have switched the body rule for itself alone.
    m_Parser.SetNoBody(m_bNoBodyOption);
}

RtResult CRtChannelHttpClient::Resend_i() {
    ClearParser_i();
    m_bNeedHead = 1;
    unsigned size = static_cast<unsigned>(m_strKeptBody.size());
    CRtMessageBlock body(size, m_strKeptBody.data(), CRtMessageBlock::COPY_DATA, size);
    return SendData(body, 1, 0, DP_MEDIUM, 1);
}

RtResult CRtChannelHttpClient::DoAuthorizationOpen_i() {
    RT_INFO_TRACE_THIS("CRtChannelHttpClient::DoAuthorizationOpen_i()");
    if (IsTransportAlive()) {
        RtResult rv = Resend_i();
        RT_INFO_TRACE_THIS("CRtChannelHttpClient::DoAuthorizationOpen_i() Send Data rv = " << rv);
        return rv;
    }
    RT_WARNING_TRACE_THIS("CRtChannelHttpClient::DoAuthorizationOpen_i, trpt not alive! trpt="
                          << static_cast<void*>(m_pTransport.Get())
                          << " connector=" << static_cast<void*>(m_pConnector.Get()));
    ReleaseConnection_i();
    ClearParser_i();
    IRtEventQueue* queue =
        CRtThreadManager::Instance()->GetThreadEventQueue(CRtThreadManager::TT_CURRENT);
    if (!queue) return RT_ERROR_NULL_POINTER;
    return queue->PostEvent(new CRtEventHttpClientAsyncOpen(this, m_pChannelSink),
                            IRtEventQueue::EPRIORITY_NORMAL);
}

void CRtChannelHttpClient::ReleaseConnection_i() {
    if (m_pConnector) {
        m_pConnector->CancelConnect();
        m_pConnector = nullptr;
    }
    if (m_pTransport) {
        m_pTransport->Disconnect(0);
        m_pTransport = nullptr;
    }
}

void CRtChannelHttpClient::FailAuthorization_i(int aReason) {
    CRtChannelHttpBase::OnDisconnect(aReason, m_pTransport.Get());
}

void CRtChannelHttpClient::OnProxyInfoChanged_i() {
    if (m_pAuth) m_pAuth->OnProxyInfoChanged();
}
