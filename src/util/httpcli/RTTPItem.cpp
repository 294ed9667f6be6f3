#include "util/httpcli/RTTPItem.h"

#include "util/h/Bind.h"
#include "util/h/RtBindAutoPtrWrapper.h"
#include "util/h/RtDebug.h"
#include "util/h/RtMessageBlock.h"
#include "util/httpcli/HttpClientWorker.h"
#include "util/httpcli/SiteClient.h"
#include "util/httpcli/httpdefs.h"
#include "util/network/RtTrimString.h"

namespace {

const int kStatusMovedPermanently = 301;
const int kStatusFound = 302;
const int kStatusNotFound = 404;

struct IsHeaderBlank {
    bool operator()(char aChar) const { return aChar == ' ' || aChar == '\r' || aChar == '\n'; }
};

}  // namespace

CRTTPItem::CRTTPItem(const CRtString& aObjectName, CSiteClient& aSite, const CRtString& aHttpVerb,
                     const CRtString& aHeader, const void* aOpt, unsigned int aOptLength)
    : CRequestItem(aObjectName, aSite, aHttpVerb, aHeader, aOpt, aOptLength),
      m_dwReceived(0),
      m_bChannelHoldsItem(false) {}

CRTTPItem::~CRTTPItem() {
    RT_INFO_TRACE_THIS("CRTTPItem::~CRTTPItem, requ=" << GetKey());
    Clear(1);
}

void CRTTPItem::Clear(int aAll) {
    RT_INFO_TRACE_THIS("CRTTPItem::Clear, requ=" << GetKey());
    CRequestItem::Clear(aAll);
    DisconnectChannel(0);
    m_dwReceived = 0;
}

RtResult CRTTPItem::OpenChannel() {
    AddReference();
    m_bChannelHoldsItem = true;
    RtResult rv = m_pChannel->AsyncOpen(this);
    if (RT_FAILED(rv)) {
        m_pChannel = nullptr;
        m_bChannelHoldsItem = false;
        ReleaseReference();  // not the last: whoever asked for the opening holds one
    }
    return rv;
}

void CRTTPItem::Abandon() {
    CHttpClientWorker* client = CHttpClientWorker::GetCurrent();
    if (client && !client->IsWorkerThread() &&
        RT_SUCCEEDED(client->PostEvent2Worker(
            Bind::bind(CRtBindAutoPtrWrapper<CRTTPItem>(this), &CRTTPItem::CloseChannel))))
        return;
    // On the worker, or with no worker left to run the channel: nobody else uses it.
    DisconnectChannel(0);
}

void CRTTPItem::DisconnectChannel(int aReason) {
    if (!m_pChannel) return;
    m_pChannel->Disconnect(aReason);
    m_pChannel = nullptr;
    if (m_bChannelHoldsItem) {
        m_bChannelHoldsItem = false;
        ReleaseReference();  // the channel's; the caller holds its own
    }
}

void CRTTPItem::OnConnect(int aReason, IRtChannel* aChannel) {
    RT_INFO_TRACE_THIS("CRTTPItem::OnConnect. aReason=" << aReason << ",aChannelId="
                                                        << static_cast<void*>(aChannel));
    if (aReason != 0) {
        SetResult(SITE_ERROR_CONNECT_FAILED);
        OnDisconnect(aReason, aChannel);
        return;
    }
    if (!m_pChannel) return;

    // The header text holds one "Name: value" line, and the form's content type after it when
    // a POST query became the body.
    const CRtString& header = GetHeader();
    size_t start = 0;
    while (start < header.size()) {
        size_t end = header.find('\n', start);
        if (end == CRtString::npos) end = header.size();
        CRtString line(header.substr(start, end - start));
        start = end + 1;
        size_t colon = line.find(':');
        if (colon == CRtString::npos) continue;
        CRtString name(line.substr(0, colon));
        CRtString value(line.substr(colon + 1));
        TrimString(name, IsHeaderBlank());
        TrimString(value, IsHeaderBlank());
        // Header values may be credentials: the name only.
        RT_INFO_TRACE_THIS("CRTTPItem::OnConnect. setheader: dispatch=" << name);
        m_pChannel->SetOrAddRequestHeader(name, value);
    }
    m_pChannel->SetRequestMethod(GetVerb());

    CRtMessageBlock body(GetBodyLength(), GetBody(), GetBody() ? CRtMessageBlock::EXTERNAL_DATA : 0,
                         GetBodyLength());
    m_pChannel->SendData(body, 1, 0, IRtTransport::DP_MEDIUM, 1);
}

void CRTTPItem::OnReceive(CRtMessageBlock& aData, IRtTransport* aChannel, CRtTransportParameter*) {
    RT_INFO_TRACE_THIS("CRTTPItem::OnReceive. aTrptId=" << static_cast<void*>(aChannel)
                                                        << ",datalen=" << aData.GetChainedLength());
    if (GetState() == STATE_COMPLETED || !m_pChannel) return;
    int status = 0;
    m_pChannel->GetResponseStatus(status);
    if (status == kStatusMovedPermanently || status == kStatusFound) {
        SetResult(SITE_ERROR_REDIRECT);
    } else if (status == kStatusNotFound) {
        SetResult(SITE_ERROR_INVALID_URL);
    } else {
        CRtString text = aData.FlattenChained();
        GetSite().OnReceive(this, const_cast<char*>(text.data()),
                            static_cast<unsigned int>(text.size()));
    }
    OnDisconnect(0, aChannel);
}

void CRTTPItem::OnSend(IRtTransport*, CRtTransportParameter*) {}

void CRTTPItem::OnDisconnect(int aReason, IRtTransport* aChannel) {
    RT_INFO_TRACE_THIS("CRTTPItem::OnDisconnect. aReason=" << aReason << ",aTrptId="
                                                           << static_cast<void*>(aChannel));
    if (GetState() == STATE_COMPLETED) return;
    // The completion may drop every other reference.
    CRtAutoPtr<CRTTPItem> self(this);
    if (m_pChannel && GetResult() == SITE_ERROR_REDIRECT)
        m_pChannel->GetResponseHeader("Location", Content());
    DisconnectChannel(aReason);
    GetSite().OnRequestComplete(aReason, this);
    SetState(STATE_COMPLETED);
}
