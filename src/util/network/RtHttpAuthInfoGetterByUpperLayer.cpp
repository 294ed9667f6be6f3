#include "util/network/RtHttpAuthInfoGetterByUpperLayer.h"

#include <new>

#include "util/framework/RtThread.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/RtDebug.h"
#include "util/h/RtObserver.h"
#include "util/h/RtThreadInterface.h"
#include "util/h/RtUtilTemplates.h"
#include "util/network/RtHttpProxyInfoGetterByUpperLayer.h"
#include "util/network/RtLogSafeText.h"

const char* const CRtHttpAuthInfoGetterByUpperLayer::s_pszPromptTopic =
    "HttpAuthInfoGetterByUpperLayer_g";
const char* const CRtHttpAuthInfoGetterByUpperLayer::s_pszInterruptTopic =
    "HttpAuthInfoGetterByUpperLayer_i";

namespace {
// Tells the upper layer's observer on the main thread.
class CAuthInfoGetterEvent : public IRtEvent {
public:
    CAuthInfoGetterEvent(const char* aTopic, const CRtString& aText)
        : m_pTopic(aTopic), m_strText(aText) {}

    RtResult OnEventFire() override {
        CRtHttpAuthInfoGetterByUpperLayer* getter = CRtHttpAuthInfoGetterByUpperLayer::Instance();
        if (getter) getter->Notify(m_pTopic, m_strText);
        return RT_OK;
    }

private:
    const char* m_pTopic;
    CRtString m_strText;
};

bool OnMainThread() {
    CRtThreadManager* manager = CRtThreadManager::Instance();
    CRtThread* main = manager ? manager->GetThread(CRtThreadManager::TT_MAIN) : nullptr;
    return main && CRtThreadManager::IsEqualCurrentThread(main->GetThreadId());
}

// The first line of a prompt: the "host:port" of the asking peer.
CRtString PeerOf(const CRtString& aShow) { return CRtString(aShow.substr(0, aShow.find('\n'))); }
}  // namespace

CRtHttpAuthInfoGetterByUpperLayer* CRtHttpAuthInfoGetterByUpperLayer::Instance() {
    return CRtSingletonT<CRtHttpAuthInfoGetterByUpperLayer>::Instance();
}

CRtHttpAuthInfoGetterByUpperLayer::CRtHttpAuthInfoGetterByUpperLayer()
    : m_pObserver(nullptr),
      m_pWaitingObserver(nullptr),
      m_bWaiting(0),
      m_bInterrupted(0),
      m_dwAnswers(0),
      m_Event(0, 0) {
    RT_INFO_TRACE_THIS("CRtHttpAuthInfoGetterByUpperLayer::CRtHttpAuthInfoGetterByUpperLayer");
}

CRtHttpAuthInfoGetterByUpperLayer::~CRtHttpAuthInfoGetterByUpperLayer() {}

void CRtHttpAuthInfoGetterByUpperLayer::RegisterNotifaction(IRtObserver* aObserver) {
    CRtMutexGuardT<CRtMutexThreadRecursive> calling(m_CallingMutex);
    CRtMutexGuardT<CRtMutexThread> guard(m_Mutex);
    m_pObserver = aObserver;
}

void CRtHttpAuthInfoGetterByUpperLayer::Notify(const char* aTopic, const CRtString& aText) {
    CRtMutexGuardT<CRtMutexThreadRecursive> calling(m_CallingMutex);
    IRtObserver* observer = GetNotification();
    if (observer) observer->OnObserve(aTopic, const_cast<char*>(aText.c_str()));
}

IRtObserver* CRtHttpAuthInfoGetterByUpperLayer::GetNotification() {
    CRtMutexGuardT<CRtMutexThread> guard(m_Mutex);
    return m_pObserver;
}

RtResult CRtHttpAuthInfoGetterByUpperLayer::SetUserNameAndPassword(const CRtString& aUserName,
                                                                   const CRtString& aPasswd) {
    {
        CRtMutexGuardT<CRtMutexThread> guard(m_Mutex);
        m_strUserName = aUserName;
        m_strPasswd = aPasswd;
        m_strPeer = m_bWaiting ? m_strWaitingPeer : CRtString();
        ++m_dwAnswers;
    }
    return m_Event.Signal();
}

int CRtHttpAuthInfoGetterByUpperLayer::GetAuthInfoBlocked(const CRtString& aShow, int aType,
                                                          CRtString& aUserName, CRtString& aPasswd,
                                                          IRtObserver* aObserver) {
    RT_INFO_TRACE_THIS("CRtHttpAuthInfoGetterByUpperLayer::GetAuthInfoBlocked, aShow="
                       << RtLogSafeText(aShow) << " aType=" << aType);
    CRtString peer = PeerOf(aShow);
    if (aType == TYPE_STORED_ONLY) {
        CRtString user, passwd;
        if (TakeStored(peer, user, passwd) != RESULT_GIVEN) return RESULT_NONE;
        aUserName = user;
        aPasswd = passwd;
        return RESULT_GIVEN;
    }

    bool prompt = false;
    unsigned answers = 0;
    {
        CRtMutexGuardT<CRtMutexThread> guard(m_Mutex);
        prompt = m_pObserver && !OnMainThread();
        if (prompt) {
            m_strWaitingPeer = peer;
            m_pWaitingObserver = aObserver;
            m_bWaiting = 1;
            m_bInterrupted = 0;
            answers = m_dwAnswers;
        }
    }
    if (prompt) {
        // Without a main thread to tell, nobody would ever answer: do not wait.
        if (PostToMainThread(s_pszPromptTopic, aShow) == RT_OK) WaitForAnswer(peer, answers);
        CRtMutexGuardT<CRtMutexThread> guard(m_Mutex);
        m_bWaiting = 0;
        m_pWaitingObserver = nullptr;
    }
    return TakeStored(peer, aUserName, aPasswd);
}

void CRtHttpAuthInfoGetterByUpperLayer::WaitForAnswer(const CRtString& aPeer,
                                                      unsigned aAnswersBefore) {
    for (;;) {
        m_Event.Wait();
        bool ownProxy = IsOwnProxy(aPeer);
        CRtMutexGuardT<CRtMutexThread> guard(m_Mutex);
        // A signal left by a pair stored earlier ends the wait only when that pair is this
        // peer's; otherwise the prompt's own answer is waited for.
        if (m_bInterrupted || m_dwAnswers != aAnswersBefore ||
            (BelongsTo_l(aPeer, ownProxy) && !m_strUserName.empty()))
            return;
    }
}

void CRtHttpAuthInfoGetterByUpperLayer::InterruptGetAuthInfoBlocked(IRtObserver* aObserver) {
    {
        CRtMutexGuardT<CRtMutexThread> guard(m_Mutex);
        // Only the request of the closing channel ends; another channel's prompt stays open.
        if (!m_bWaiting || m_pWaitingObserver != aObserver) return;
        m_bInterrupted = 1;
    }
    PostToMainThread(s_pszInterruptTopic, CRtString());
    m_Event.Signal();
}

bool CRtHttpAuthInfoGetterByUpperLayer::IsOwnProxy(const CRtString& aPeer) {
    CRtHttpProxyInfoGetterByUpperLayer* proxies = CRtHttpProxyInfoGetterByUpperLayer::Instance();
    return proxies && proxies->IsUpperLayerProxy(aPeer);
}

bool CRtHttpAuthInfoGetterByUpperLayer::BelongsTo_l(const CRtString& aPeer, bool aOwnProxy) const {
    return m_strPeer.empty() ? aOwnProxy : m_strPeer == aPeer;
}

int CRtHttpAuthInfoGetterByUpperLayer::TakeStored(const CRtString& aPeer, CRtString& aUserName,
                                                  CRtString& aPasswd) {
    bool ownProxy = IsOwnProxy(aPeer);
    CRtMutexGuardT<CRtMutexThread> guard(m_Mutex);
    if (!BelongsTo_l(aPeer, ownProxy)) return RESULT_NONE;
    aUserName = m_strUserName;
    aPasswd = m_strPasswd;
    return m_strUserName.empty() ? RESULT_NONE : RESULT_GIVEN;
}

RtResult CRtHttpAuthInfoGetterByUpperLayer::PostToMainThread(const char* aTopic,
                                                             const CRtString& aText) {
    CRtThreadManager* manager = CRtThreadManager::Instance();
    IRtEventQueue* queue =
        manager ? manager->GetThreadEventQueue(CRtThreadManager::TT_MAIN) : nullptr;
    if (!queue) {
        RT_ERROR_TRACE("CRtHttpAuthInfoGetterByUpperLayer::PostToMainThread, no main thread.");
        return RT_ERROR_NOT_INITIALIZED;
    }
    IRtEvent* event = new (std::nothrow) CAuthInfoGetterEvent(aTopic, aText);
    if (!event) return RT_ERROR_OUT_OF_MEMORY;
    return queue->PostEvent(event, IRtEventQueue::EPRIORITY_NORMAL);
}
