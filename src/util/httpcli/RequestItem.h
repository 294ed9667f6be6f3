#ifndef REQUEST_ITEM_H
#define REQUEST_ITEM_H

#include <atomic>
#include <cstdint>
#include <vector>

#include "util/h/RtMutex.h"
#include "util/h/RtReferenceControl.h"
#include "util/h/RtString.h"
#include "util/h/RtUtilTemplates.h"

class CSiteClient;

// One site request: verb, object name, extra header and body as normalised when it is made, and
// its result and content once answered. Made on the caller's thread; filled in on the site
// client's worker thread, and read by the caller only after completion.
class CRequestItem : public CRtReferenceControlT<CRtMutexThread> {
public:
    enum { STATE_PENDING = 0, STATE_COMPLETED = 5 };
    static const uint32_t kTimeOutMsec = 120000;
    static const size_t kLongObjectName = 2048;

    CRequestItem(const CRtString& aObjectName, CSiteClient& aSite, const CRtString& aHttpVerb,
                 const CRtString& aHeader, const void* aOpt, unsigned int aOptLength);
    ~CRequestItem() override;

    virtual uint32_t AddReference();
    virtual uint32_t ReleaseReference();
    virtual void Clear(int aAll);
    virtual CRtString GetDetail();
    // Ends the exchange of an item nobody waits for any more; a plain item has none.
    virtual void Abandon() {}

    void ResetTimeOut();
    bool IsTimeOut(uint32_t aNow) const;
    // The time of day in milliseconds, cut to 32 bits; differences are taken modulo 2^32.
    static uint32_t GetTickCount();

    unsigned long GetKey() const { return m_dwKey; }
    uint32_t GetState() const { return m_dwState; }
    void SetState(uint32_t aState) { m_dwState = aState; }
    const CRtString& GetVerb() const { return m_strVerb; }
    const CRtString& GetHeader() const { return m_strHeader; }
    const CRtString& GetObjectName() const { return m_strObjectName; }
    const char* GetBody() const { return m_Body.empty() ? nullptr : m_Body.data(); }
    uint32_t GetBodyLength() const { return static_cast<uint32_t>(m_Body.size()); }
    CSiteClient& GetSite() const { return m_Site; }
    int IsAsync() const { return m_bAsync; }
    void SetAsync(int aAsync) { m_bAsync = aAsync; }
    // Test-and-set: true for the one caller that may report the result.
    bool MarkResponded() { return !m_bResponded.exchange(1); }
    int IsResponded() const { return m_bResponded; }
    const CRtString& GetContent() const { return m_strContent; }
    CRtString& Content() { return m_strContent; }
    int GetResult() const { return m_nResult; }
    void SetResult(int aResult) { m_nResult = aResult; }
    int IsUseProxy() const { return m_bUseProxy; }
    void SetUseProxy(int aUseProxy) { m_bUseProxy = aUseProxy; }

private:
    static std::atomic<uint32_t> s_key;

    unsigned long m_dwKey;
    uint32_t m_dwState;
    CRtString m_strVerb;
    CRtString m_strHeader;
    CRtString m_strObjectName;
    std::vector<char> m_Body;
    CSiteClient& m_Site;
    int m_bAsync;
    std::atomic<int> m_bResponded;
    std::atomic<uint32_t> m_dwStartTime;
    CRtString m_strContent;
    int m_nResult;
    int m_bUseProxy;

    CRequestItem(const CRequestItem&) = delete;
    CRequestItem& operator=(const CRequestItem&) = delete;
};

// Finds the item with a key in a request list.
class IsSameRequest {
public:
    explicit IsSameRequest(unsigned long aKey) : m_dwKey(aKey) {}
    bool operator()(const CRequestItem* aItem) const { return aItem && aItem->GetKey() == m_dwKey; }

private:
    unsigned long m_dwKey;
};

#endif
