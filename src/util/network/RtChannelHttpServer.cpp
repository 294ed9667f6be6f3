#include "util/network/RtChannelHttpServer.h"

#include <strings.h>

#include <cstring>

#include "util/h/RtDebug.h"
#include "util/h/RtMessageBlock.h"
#include "util/network/RtHttpAtomList.h"
#include "util/network/RtTrimString.h"

namespace {

const char kMultipart[] = "multipart/form-data";
const size_t kMultipartLength = sizeof(kMultipart) - 1;
const char kBoundaryParam[] = "boundary";
const char kNameMarker[] = "name=\"";
const char kFileNameMarker[] = "filename=\"";
const char kPartHeadEnd[] = "\r\n\r\n";
// CR LF and the two dashes that open the boundary line behind a part's content.
const size_t kBoundaryLead = 4;

// Answers to a request that cannot be read. Its end is not known, so nothing behind it can be
// read either and the connection closes.
const char kBadRequest[] =
    "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
const char kNotImplemented[] =
    "HTTP/1.1 501 Not Implemented\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

bool HasConnectionToken(const CRtString& aValue, const char* aToken) {
    size_t start = 0;
    while (start <= aValue.size()) {
        size_t comma = aValue.find(',', start);
        if (comma == CRtString::npos) comma = aValue.size();
        CRtString token(aValue.substr(start, comma - start));
        TrimString(token, CRtIsSpace());
        if (strcasecmp(token.c_str(), aToken) == 0) return true;
        start = comma + 1;
    }
    return false;
}

bool IsSafeFileName(const CRtString& aName) {
    if (aName.empty() || aName == "." || aName == "..") return false;
    for (char c : aName) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '/' || c == '\\') return false;
    }
    return true;
}

}  // namespace

CRtChannelHttpServer::CRtChannelHttpServer(IRtTransport* aTransport)
    : CRtChannelHttpBase(this),
      m_Parser(m_RequestHead, this),
      m_pPreparedBody(nullptr),
      m_bOpened(0),
      m_bCloseAfterResponse(0),
      m_bAnswerKeepAlive(0),
      m_NoProgress(this) {
    m_pTransport = aTransport;
}

CRtChannelHttpServer::~CRtChannelHttpServer() {
    Disconnect(0);
    if (m_pPreparedBody) m_pPreparedBody->DestroyChained();
}

uint32_t CRtChannelHttpServer::AddReference() {
    return CRtReferenceControlTimerDeleteT<CRtMutexNullSingleThread>::AddReference();
}

uint32_t CRtChannelHttpServer::ReleaseReference() {
    return CRtReferenceControlTimerDeleteT<CRtMutexNullSingleThread>::ReleaseReference();
}

RtResult CRtChannelHttpServer::OpenWithSink(IRtTransportSink* aSink) {
    m_pSink = aSink;
    if (m_bOpened) return RT_OK;
    m_bOpened = 1;
    SetResponseStatus(200, "OK");
    m_ResponseHead.SetVerion(HTTP_VERSION_1_1);
    if (!m_pTransport) return RT_ERROR_NOT_INITIALIZED;
    return m_pTransport->OpenWithSink(this);
}

IRtTransportSink* CRtChannelHttpServer::GetSink() { return m_pSink; }

RtResult CRtChannelHttpServer::SendData(CRtMessageBlock& aData, int, int aDestroy, DataPriority,
                                        int) {
    RT_ASSERTE_RETURN(m_pTransport, RT_ERROR_NOT_INITIALIZED);
    RtResult rv;
    if (m_bNeedHead) {
        if (!m_bNoContentLength) SetContentLength_i(m_ResponseHead, &aData);
        if (m_bCloseAfterResponse)
            m_ResponseHead.SetHeader(CRtHttpAtomList::Connection, "close");
        else if (m_bAnswerKeepAlive)
            m_ResponseHead.SetHeader(CRtHttpAtomList::Connection, "keep-alive");
        CRtString head = m_ResponseHead.Flatten();
        head += "\r\n";
        CRtMessageBlock block(static_cast<unsigned>(head.size()), head.data(),
                              CRtMessageBlock::EXTERNAL_DATA, static_cast<unsigned>(head.size()));
        if (aData.GetChainedLength()) block.Append(&aData);
        // The head block dies here without touching the caller's data linked behind it.
        rv = SendData_i(block);
        if (RT_FAILED(rv)) {
            RT_ERROR_TRACE_THIS(
                "CRtChannelHttpServer::SendPrivateData, it's impossible that sending first "
                "packet failed!");
            return rv;
        }
        if (m_bHeadOnce) {
            m_bNeedHead = 0;
        } else {
            // The next response starts from a head of its own, not from this one's headers.
            ResetResponseHead();
            if (m_bCloseAfterResponse) {
                if (aDestroy) aData.DestroyChained();
                CloseWhenSent();
                return RT_OK;
            }
        }
    } else {
        if (!aData.GetChainedLength()) return RT_ERROR_INVALID_ARG;
        rv = SendData_i(aData);
    }
    if (rv == RT_OK && aDestroy) aData.DestroyChained();
    return rv;
}

RtResult CRtChannelHttpServer::SetOption(unsigned int aCommand, void* aArg) {
    switch (aCommand) {
        case RT_OPT_CHANNEL_HTTP_PARSER_NO_BODY:
            RT_ASSERTE_RETURN(aArg, RT_ERROR_INVALID_ARG);
            m_Parser.SetNoBody(*static_cast<int*>(aArg));
            return RT_OK;
        case RT_OPT_CHANNEL_HTTP_MAX_POST_LENGTH:
            RT_ASSERTE_RETURN(aArg, RT_ERROR_INVALID_ARG);
            m_RequestHead.SetMaxContentLength(*static_cast<int*>(aArg));
            return RT_OK;
    }
    return SetOption_i(aCommand, aArg);
}

RtResult CRtChannelHttpServer::GetOption(unsigned int aCommand, void* aArg) {
    switch (aCommand) {
        case RT_OPT_CHANNEL_HTTP_PARSER_NO_BODY:
            RT_ASSERTE_RETURN(aArg, RT_ERROR_INVALID_ARG);
            *static_cast<int*>(aArg) = m_Parser.GetNoBody();
            return RT_OK;
        case RT_OPT_CHANNEL_HTTP_MAX_POST_LENGTH:
            RT_ASSERTE_RETURN(aArg, RT_ERROR_INVALID_ARG);
            *static_cast<int*>(aArg) = m_RequestHead.GetMaxContentLength();
            return RT_OK;
    }
    return GetOption_i(aCommand, aArg);
}

RtResult CRtChannelHttpServer::Disconnect(int aReason) { return Close_t(aReason); }

RtResult CRtChannelHttpServer::Close_t(int aReason) {
    m_NoProgress.Stop();
    return CRtChannelHttpBase::Close_t(aReason);
}

void CRtChannelHttpServer::OnNoProgress() {
    RT_WARNING_TRACE_THIS(
        "CRtChannelHttpServer::OnTimer, partly received request made no progress, close.");
    CloseAndNotify(RT_ERROR_NETWORK_CONNECTION_LOST);
}

RtResult CRtChannelHttpServer::SetOrAddResponseHeader(const CRtString& aName,
                                                      const CRtString& aValue) {
    CRtHttpAtom atHead = CRtHttpAtomList::Instance()->ResolveAtom(aName, 1);
    RT_ASSERTE_RETURN(atHead.get(), RT_ERROR_NOT_FOUND);
    m_ResponseHead.SetHeader(atHead, aValue);
    return RT_OK;
}

RtResult CRtChannelHttpServer::SetResponseStatus(unsigned int aStatus, const CRtString& aText) {
    m_ResponseHead.SetStatus(static_cast<int>(aStatus));
    m_ResponseHead.SetStatusText(aText);
    return RT_OK;
}

RtResult CRtChannelHttpServer::GetRequestMethod(CRtString& aMethod) {
    const char* text = m_RequestHead.GetMethod().get();
    if (!text || !*text) return RT_ERROR_FAILURE;
    aMethod = text;
    return RT_OK;
}

RtResult CRtChannelHttpServer::GetRequestHeader(const CRtString& aName, CRtString& aValue) {
    CRtHttpAtom atHead = CRtHttpAtomList::Instance()->ResolveAtom(aName, 1);
    RT_ASSERTE_RETURN(atHead.get(), RT_ERROR_NOT_FOUND);
    return m_RequestHead.GetHeader(atHead, aValue) ? RT_OK : RT_ERROR_FAILURE;
}

RtResult CRtChannelHttpServer::GetRequestPath(CRtString& aPath) {
    CRtString uri = m_RequestHead.GetRequestURI();
    if (uri.empty()) return RT_ERROR_FAILURE;
    aPath = uri;
    return RT_OK;
}

RtResult CRtChannelHttpServer::GetUploadFileInfo(CRtMessageBlock& aData,
                                                 const CRtString& aFieldName, CRtString& aFileName,
                                                 CRtString& aContent) {
    CRtString type;
    m_RequestHead.GetHeader(CRtHttpAtomList::Content_Type, type);
    if (type.size() < kMultipartLength || strncasecmp(type.c_str(), kMultipart, kMultipartLength)) {
        RT_WARNING_TRACE_THIS(
            "CRtChannelHttpServer::GetUploadFileInfo, invalid Content-Type:" << type);
        return RT_ERROR_FAILURE;
    }
    size_t param = type.find(kBoundaryParam);
    // "boundary" with nothing behind its separator leaves no boundary to look for.
    if (param == CRtString::npos || param + sizeof(kBoundaryParam) >= type.size()) {
        RT_WARNING_TRACE_THIS("CRtChannelHttpServer::GetUploadFileInfo, boundary param not found!");
        return RT_ERROR_FAILURE;
    }
    const CRtString boundary = type.substr(param + sizeof(kBoundaryParam));

    const CRtString body = aData.FlattenChained();
    size_t pos = 0;
    for (;;) {
        size_t marker = body.find(kNameMarker, pos);
        if (marker == CRtString::npos) {
            RT_WARNING_TRACE_THIS("CRtChannelHttpServer::GetUploadFileInfo, 'name=\"' not found!");
            return RT_ERROR_FAILURE;
        }
        pos = marker + sizeof(kNameMarker) - 1;
        // The name and its closing quote must both lie inside the body.
        if (body.size() - pos <= aFieldName.size()) {
            RT_WARNING_TRACE_THIS("CRtChannelHttpServer::GetUploadFileInfo, no enough data!");
            return RT_ERROR_FAILURE;
        }
        if (body[pos + aFieldName.size()] == '"' &&
            strncasecmp(body.c_str() + pos, aFieldName.c_str(), aFieldName.size()) == 0) {
            break;
        }
        size_t next = body.find(boundary, pos);
        if (next == CRtString::npos) {
            RT_WARNING_TRACE_THIS(
                "CRtChannelHttpServer::GetUploadFileInfo, beginning boundary string not found!");
            return RT_ERROR_FAILURE;
        }
        pos = next + boundary.size();
    }

    size_t fileMarker = body.find(kFileNameMarker, pos);
    if (fileMarker == CRtString::npos) {
        RT_WARNING_TRACE_THIS("CRtChannelHttpServer::GetUploadFileInfo, 'filename=\"' not found!");
    } else {
        size_t nameStart = fileMarker + sizeof(kFileNameMarker) - 1;
        size_t quote = body.find('"', nameStart);
        if (quote == CRtString::npos) {
            RT_WARNING_TRACE_THIS("CRtChannelHttpServer::GetUploadFileInfo, '\"' not found!");
            return RT_ERROR_FAILURE;
        }
        CRtString name = body.substr(nameStart, quote - nameStart);
        size_t slash = name.rfind('\\');
        if (slash == CRtString::npos) slash = name.rfind('/');
        if (slash != CRtString::npos) name.erase(0, slash + 1);
        if (!IsSafeFileName(name)) {
            RT_WARNING_TRACE_THIS(
                "CRtChannelHttpServer::GetUploadFileInfo, unusable file name refused. length="
                << name.size());
            return RT_ERROR_FAILURE;
        }
        aFileName = name;
        pos = quote + 1;
    }

    size_t headEnd = body.find(kPartHeadEnd, pos);
    if (headEnd == CRtString::npos) {
        RT_WARNING_TRACE_THIS("CRtChannelHttpServer::GetUploadFileInfo, double 'cr-ln' not found!");
        return RT_ERROR_FAILURE;
    }
    size_t contentStart = headEnd + sizeof(kPartHeadEnd) - 1;
    size_t ending = body.find(boundary, contentStart);
    // The boundary line must leave room for the CR LF and dashes before it.
    if (ending == CRtString::npos || ending < contentStart + kBoundaryLead) {
        RT_WARNING_TRACE_THIS(
            "CRtChannelHttpServer::GetUploadFileInfo, ending boundary string not found!");
        return RT_ERROR_FAILURE;
    }
    aContent = body.substr(contentStart, ending - kBoundaryLead - contentStart);
    return RT_OK;
}

IRtTransport* CRtChannelHttpServer::GetTcpTransport() { return m_pTransport.Get(); }

RtResult CRtChannelHttpServer::PrepareResponse(CRtMessageBlock& aData) {
    if (!aData.GetChainedLength()) return RT_OK;
    CRtMessageBlock* copy = aData.DuplicateChained();
    if (!copy) return RT_ERROR_OUT_OF_MEMORY;
    if (m_pPreparedBody)
        m_pPreparedBody->Append(copy);
    else
        m_pPreparedBody = copy;
    return RT_OK;
}

RtResult CRtChannelHttpServer::Response() {
    if (!m_pPreparedBody) {
        CRtMessageBlock empty(0u);
        return SendData(empty, 1, 0, DP_MEDIUM, 1);
    }
    RtResult rv = SendData(*m_pPreparedBody, 1, 0, DP_MEDIUM, 1);
    if (rv == RT_OK) {
        m_pPreparedBody->DestroyChained();
        m_pPreparedBody = nullptr;
    }
    return rv;
}

RtResult CRtChannelHttpServer::ParserHttpProtocol_t(CRtMessageBlock& aData) {
    for (;;) {
        if (m_bCloseAfterResponse) {
            // The peer said its last request came; whatever it sends behind it is not read.
            aData.AdvanceChainedReadPtr(aData.GetChainedLength());
            return RT_OK;
        }
        if (m_bResponseFinished) {
            m_bResponseFinished = 0;
            m_Parser.Clear();
        }
        RtResult rv = m_Parser.Analyse(aData);
        if (rv == RT_ERROR_PARTIAL_DATA) {
            m_NoProgress.Progress();
            return rv;
        }
        m_NoProgress.Stop();
        if (RT_FAILED(rv)) {
            RefuseRequest(rv);
            return rv;
        }
        CRtMessageBlock* body = nullptr;
        rv = m_Parser.GetContent(body);
        if (RT_FAILED(rv)) return rv;
        m_bCloseAfterResponse = !RequestKeepsAlive();
        m_bAnswerKeepAlive =
            !m_bCloseAfterResponse && m_RequestHead.GetVersion() == HTTP_VERSION_1_0;
        CRtMessageBlock empty(0u);
        if (m_pSink) m_pSink->OnReceive(body ? *body : empty, this, nullptr);
        if (body) body->DestroyChained();
        // The user may have closed the channel from its callback.
        if (!m_pTransport || aData.GetChainedLength() == 0) return RT_OK;
    }
}

bool CRtChannelHttpServer::RequestKeepsAlive() const {
    CRtString connection;
    m_RequestHead.GetHeader(CRtHttpAtomList::Connection, connection);
    if (HasConnectionToken(connection, "close")) return false;
    if (m_RequestHead.GetVersion() == HTTP_VERSION_1_1) return true;
    return HasConnectionToken(connection, "keep-alive");
}

void CRtChannelHttpServer::RefuseRequest(RtResult aReason) {
    RT_WARNING_TRACE_THIS(
        "CRtChannelHttpServer::ParserHttpProtocol_t, request refused, rv=" << aReason);
    if (!m_pTransport || aReason == RT_ERROR_OUT_OF_MEMORY) return;
    const char* answer = aReason == RT_ERROR_NOT_IMPLEMENTED ? kNotImplemented : kBadRequest;
    unsigned length = static_cast<unsigned>(strlen(answer));
    CRtMessageBlock block(length, answer, CRtMessageBlock::EXTERNAL_DATA, length);
    // Best effort: the connection closes right behind it.
    SendData_i(block);
}

void CRtChannelHttpServer::ResetResponseHead() {
    m_ResponseHead.Clear();
    SetResponseStatus(200, "OK");
    m_ResponseHead.SetVerion(HTTP_VERSION_1_1);
}
