#ifndef CWEB_ACCESS_BASE_H
#define CWEB_ACCESS_BASE_H

#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "conference/WebAccess/CWARespRecord.h"
#include "conference/WebAccess/tagHttpRequest.h"
#include "h/httpcli/ISiteClient.h"
#include "h/httpcli/ISiteClientSink.h"
#include "util/h/RtReferenceControl.h"
#include "util/h/RtUtilTemplates.h"

// The base of both web-service clients: one site address bound to one site client, request
// texts turned into object names, asynchronous requests kept until their reply and handed to
// the subclass's OnHttpResponse.
//
// Threads: requests, InitSite and CloseSite run on the callers' threads (the conference manager
// drives one client from several), replies arrive on the site client's worker. m_Mutex guards
// the request list, the site client reference, the site URL and the path prefix; no hook, sink
// or synchronous request runs while it is held. A subclass calls Destory in its destructor:
// it waits for a reply that is being handed over on another thread, so that no hook runs on a
// part that is gone.
class CWebAccessBase : public ISiteClientSink {
public:
    // Redirects followed by one synchronous request before the last answer is given up on.
    static const int kMaxRedirects = 5;
    static const size_t kMaxReplyFileBytes = 8192;

    CWebAccessBase();
    ~CWebAccessBase() override;

    void OnRequest(unsigned long hRequest, int aResult, const CRtString& aContent) override;
    // OnRequest with its result: the hook's, 10008 for an unknown handle.
    int DispatchReply(unsigned long hRequest, int aResult, const CRtString& aContent);
    virtual void CancelRequests();
    // The reply of an asynchronous request. -1 keeps the record pending under its handle.
    virtual int OnHttpResponse(tagHttpRequest* aRequest, const CRtString& aContent) = 0;
    virtual CRtString GetActionFile(int aAction) = 0;

    int Init();
    int InitSite(const CRtString& aAddress, int aPrefixSlash);
    void CloseSite();
    // Sends one request on aSite (the client's open site). Synchronous requests follow up to
    // kMaxRedirects redirects and leave the reply in *aReply.
    int Request(ISiteClient* aSite, int aAction, const CRtString& aText,
                std::unique_ptr<unsigned int> aUserData, bool aAsync, CRtString* aReply,
                CRtString aMethod = "GET");
    // One synchronous GET of a whole URL through a site client of its own; empty on failure.
    CRtString GetUrlFile(const CRtString& aUrl);
    int ReadFromFile(int aAction, CRtString& aContent);
    void Destory();

    static CRtString findObjFromUrl(const CRtString& aUrl);
    static CRtString GenerateUUID();
    static CRtString GetWorkDir();

    // Null while no site is open.
    CRtAutoPtr<ISiteClient> GetSiteClient() const;
    CRtString GetSiteUrl() const;
    CRtString GetPathPrefix() const;
    void SetPathPrefix(const CRtString& aPrefix);
    size_t PendingRequests() const;
    const CRtString& GetKeyString() const { return m_keyString; }
    // AES256Field under the key string, in the object's own scratch buffer.
    CRtString EncryptField(const CRtString& aText);
    // Runs aUse with the scratch buffer, which no other encoding touches meanwhile.
    int WithFieldBuffer(const std::function<int(unsigned char*&, unsigned int&)>& aUse);
    // Nothing installs one by default: requests and replies are then not recorded.
    void SetRecorder(std::unique_ptr<CWARespRecord> aRecorder);

private:
    void RecordEntry(int aAction, const CRtString& aObject, const CRtString& aReply);
    // Waits until no other thread is inside DispatchReply.
    void WaitForDispatches();

    mutable std::mutex m_Mutex;
    std::list<std::unique_ptr<tagHttpRequest>> m_requests;
    CRtAutoPtr<ISiteClient> m_pSite;
    CRtString m_siteUrl;
    CRtString m_pathPrefix;
    const CRtString m_keyString;
    std::vector<std::thread::id> m_dispatching;  // threads inside DispatchReply
    std::condition_variable m_DispatchDone;

    std::mutex m_FieldMutex;
    unsigned char* m_pFieldBuffer;  // array new; the field encoder grows it
    unsigned int m_fieldLength;

    std::mutex m_RecordMutex;
    std::unique_ptr<CWARespRecord> m_pRecorder;

    CWebAccessBase(const CWebAccessBase&) = delete;
    CWebAccessBase& operator=(const CWebAccessBase&) = delete;
};

#endif
