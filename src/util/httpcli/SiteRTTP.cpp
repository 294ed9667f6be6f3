#include "util/httpcli/SiteRTTP.h"

#include "util/h/RtDebug.h"
#include "util/httpcli/HttpClientWorker.h"
#include "util/httpcli/HttpUseTPWorkerEvent.h"
#include "util/httpcli/SiteLogMask.h"
#include "util/httpcli/httpdefs.h"
#include "util/network/RtChannelManager.h"
#include "util/network/RtHttpProxyInfo.h"
#include "util/network/RtHttpUrl.h"

CSiteRTTP::CSiteRTTP(const CRtString& aUrl) : m_strSiteUrl(aUrl) {
    RT_INFO_TRACE_THIS("CSiteRTTP::CSiteRTTP, aUrl=" << RtPeerText(MaskSiteSecrets(aUrl)));
}

CSiteRTTP::~CSiteRTTP() {}

void CSiteRTTP::LogRequest(const char* aWhat, const CRtString& aObjectName, const CRtString& aVerb,
                           unsigned int aOptLength) {
    RT_INFO_TRACE_THIS(aWhat << MaskSiteSecrets(aObjectName) << ",aHttpVerb=" << aVerb
                             << ",aOptLength=" << aOptLength);
}

CRTTPItem* CSiteRTTP::CreateRequest(const CRtString& aObjectName, const CRtString& aHttpVerb,
                                    const CRtString& aHeader, void* aOpt, unsigned int aOptLength) {
    CRTTPItem* item = new CRTTPItem(aObjectName, *this, aHttpVerb, aHeader, aOpt, aOptLength);
    item->SetUseProxy(IsUseProxy());
    return item;
}

int CSiteRTTP::RequestAsync(unsigned long& hRequest, const CRtString& aObjectName,
                            CRtString aHttpVerb, CRtString header, void* opt,
                            unsigned int aOptLength) {
    LogRequest("CSiteRTTP::Request, aObjectName=", aObjectName, aHttpVerb, aOptLength);
    hRequest = 0;
    CRtAutoPtr<CRTTPItem> aRequest(CreateRequest(aObjectName, aHttpVerb, header, opt, aOptLength));
    RT_ASSERTE_RETURN(aRequest.Get(), RT_ERROR_OUT_OF_MEMORY);
    aRequest->SetAsync(1);
    // Listed before it is posted, so that a completion on the worker always finds it.
    AddRequest(aRequest.Get());
    int ret = CHttpClientWorker::GetCurrent()->PostEvent2Worker(
        new CHttpUseTPWorkerEvent(this, aRequest.Get()));
    if (RT_FAILED(ret)) {
        aRequest->MarkResponded();
        Cancel_i(aRequest->GetKey(), 0);
        return ret;
    }
    hRequest = aRequest->GetKey();
    return RT_OK;
}

int CSiteRTTP::RequestSync(CRtString& response, const CRtString& aObjectName, CRtString aHttpVerb,
                           CRtString header, void* opt, unsigned int aOptLength) {
    LogRequest("CSiteRTTP::RequestSync, aObjectName=", aObjectName, aHttpVerb, aOptLength);
    CRtAutoPtr<CRTTPItem> aRequest(CreateRequest(aObjectName, aHttpVerb, header, opt, aOptLength));
    RT_ASSERTE_RETURN(aRequest.Get(), RT_ERROR_OUT_OF_MEMORY);
    aRequest->SetAsync(0);
    // Bounded by the clock as well as by the count, so that a test clock can end the wait. Taken
    // before the post: a caller the scheduler holds back must not count from a time at which
    // the request may already have reached the server and the clock moved on.
    const CRtTimeValue deadline =
        CRtTimeValue::GetTimeOfDay() + CRtTimeValue(static_cast<long>(kSyncWaits), 0);
    int ret = CHttpClientWorker::GetCurrent()->PostEvent2Worker(
        new CHttpUseTPWorkerEvent(this, aRequest.Get()));
    RT_ASSERTE_RETURN(RT_SUCCEEDED(ret), RT_ERROR_INVALID_STATE);

    int waited = RT_ERROR_TIMEOUT;
    for (int i = 0; i < kSyncWaits && waited == RT_ERROR_TIMEOUT; ++i) {
        CRtTimeValue second(1L, 0);
        waited = aRequest->WaitDone(&second);
        if (waited == RT_ERROR_TIMEOUT && CRtTimeValue::GetTimeOfDay() >= deadline) break;
    }
    int result;
    if (waited == RT_ERROR_TIMEOUT) {
        RT_WARNING_TRACE_THIS(
            "CSiteRTTP::RequestSync, sync wait timeout. requestkey=" << aRequest->GetKey());
        result = RT_ERROR_TIMEOUT;
        aRequest->Abandon();
    } else {
        result = aRequest->GetResult();
        response = aRequest->GetContent();
    }
    RT_INFO_TRACE_THIS("CSiteRTTP::RequestSync, ret=" << result
                                                      << ", sync resp len=" << response.size());
    return result;
}

CRtString CSiteRTTP::GetServerUrl(CRequestItem* aItem) const {
    return aItem ? CRtString(m_strSiteUrl + aItem->GetObjectName()) : m_strSiteUrl;
}

int CSiteRTTP::Request_i(CRequestItem* aItem) {
    RT_ASSERTE_RETURN(aItem, RT_ERROR_INVALID_ARG);
    CRTTPItem* item = static_cast<CRTTPItem*>(aItem);
    CRtString text = GetServerUrl(item);
    RT_INFO_TRACE_THIS("CSiteRTTP::Request_i, Url=" << MaskSiteSecrets(text));

    CRtChannelManager* factory = CRtChannelManager::Instance();
    CRtAutoPtr<CRtHttpUrl> url;
    CRtHttpUrl* rawUrl = nullptr;
    if (RT_FAILED(factory->CreateUrl(rawUrl, text))) {
        RT_INFO_TRACE_THIS("CSiteRTTP::Request_i, CreateUrl failed.");
        OnRequestComplete(SITE_ERROR_INVALID_URL, item);
        return SITE_ERROR_INVALID_URL;
    }
    url = rawUrl;
    rawUrl->ReleaseReference();  // the factory's; url holds it now

    IRtChannelHttpClient* channel = nullptr;
    RtResult made;
    if (item->IsUseProxy()) {
        const CRtString host = GetProxyUrl();
        const unsigned short port = GetProxyPort();
        const CRtString user = GetProxyUser();
        CRtAutoPtr<CRtHttpProxyInfo> proxy(new CRtHttpProxyInfo());
        if (RT_FAILED(proxy->Init(host, port, GetProxyType()))) {
            RT_INFO_TRACE_THIS("CSiteRTTP::Request_i, proxy init failed.");
            OnRequestComplete(SITE_ERROR_INVALID_PROXY, item);
            return SITE_ERROR_INVALID_PROXY;
        }
        proxy->SetUserName(user);
        proxy->SetPasswd(GetProxyPassword());
        RT_INFO_TRACE_THIS("CSiteRTTP::Request_i, Proxy: url=" << host << ",port=" << port
                                                               << ",user=" << user);
        made = factory->CreateChannelHttpClientWithProxy(channel, url.Get(), proxy.Get());
    } else {
        made = factory->CreateChannelHttpClient(channel, url.Get(), 2);
    }
    if (RT_SUCCEEDED(made)) {
        item->Channel() = channel;
        channel->ReleaseReference();  // the factory's; the item holds it now
    }
    if (RT_FAILED(made) || !item->Channel()) {
        RT_INFO_TRACE_THIS("CSiteRTTP::Request_i, Create http ChannelClient failed.");
        OnRequestComplete(SITE_ERROR_INVALID_PROXY, item);
        return SITE_ERROR_INVALID_PROXY;
    }
    // There is no secure transport: off the network thread an https connect would be dropped
    // without a word and the request would only end by its time-out.
    if (url->GetScheme() != "http" || RT_FAILED(item->OpenChannel())) {
        RT_INFO_TRACE_THIS("CSiteRTTP::Request_i, ChannelClient AsyncOpen failed.");
        item->Channel() = nullptr;
        OnRequestComplete(SITE_ERROR_INVALID_PROXY, item);
        return SITE_ERROR_INVALID_PROXY;
    }
    return RT_OK;
}

int CSiteRTTP::OnReceive(CRequestItem* aItem, void* aData, unsigned int aLength) {
    CRTTPItem* item = static_cast<CRTTPItem*>(aItem);
    dataTostring(aData, aLength, item->Content());
    item->AddReceived(aLength);
    return RT_OK;
}

int CSiteRTTP::OnRequestComplete(int aResult, CRequestItem* aItem) {
    if (aItem->GetResult() == 0) aItem->SetResult(aResult);
    if (aItem->IsAsync()) {
        Response(aItem, aItem->GetResult());
        Cancel_i(aItem->GetKey(), 1);
    } else {
        aItem->SetState(CRequestItem::STATE_COMPLETED);
        static_cast<CRTTPItem*>(aItem)->SignalDone();
    }
    return aResult;
}
