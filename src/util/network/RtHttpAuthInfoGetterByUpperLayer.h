#ifndef RT_HTTP_AUTH_INFO_GETTER_BY_UPPER_LAYER_H
#define RT_HTTP_AUTH_INFO_GETTER_BY_UPPER_LAYER_H

#include "util/h/RtConditionVariable.h"
#include "util/h/RtMutex.h"
#include "util/h/RtString.h"
#include "util/network/RtHttpAuthInfoGetter.h"

template <class Type>
class CRtSingletonT;

// The credentials that the program embedding the library gives: a pair it may store at any
// time, and, when it has registered an observer, a prompt on the library's main thread while
// the asking thread waits for its answer. A pair stored in answer to a prompt belongs to the
// peer of that prompt; a pair stored unprompted belongs to the proxies the program set up
// (CRtHttpProxyInfoGetterByUpperLayer). No other peer ever receives it.
//
// Any thread may call it: the pair is guarded by a mutex, and a prompting request waits on the
// wake-up event, which the answer or an interruption signals.
class CRtHttpAuthInfoGetterByUpperLayer : public IRtHttpAuthInfoGetter {
public:
    static const char* const s_pszPromptTopic;
    static const char* const s_pszInterruptTopic;

    // Null only while the process exits.
    static CRtHttpAuthInfoGetterByUpperLayer* Instance();

    // Sets, replaces or, with null, clears the observer that is told of prompts. Waits for a
    // notification in flight on another thread, so the observer it replaces may go at once.
    void RegisterNotifaction(IRtObserver* aObserver);
    // Stores the pair and wakes a waiting request; RT_OK, or the signal's failure.
    RtResult SetUserNameAndPassword(const CRtString& aUserName, const CRtString& aPasswd);

    int GetAuthInfoBlocked(const CRtString& aShow, int aType, CRtString& aUserName,
                           CRtString& aPasswd, IRtObserver* aObserver) override;
    void InterruptGetAuthInfoBlocked(IRtObserver* aObserver) override;

    IRtObserver* GetNotification();
    // Main thread, from the notification events: tells the observer registered now, if any.
    void Notify(const char* aTopic, const CRtString& aText);

private:
    friend class CRtSingletonT<CRtHttpAuthInfoGetterByUpperLayer>;
    CRtHttpAuthInfoGetterByUpperLayer();
    ~CRtHttpAuthInfoGetterByUpperLayer() override;

    // Copies the stored pair when it belongs to aPeer: RESULT_GIVEN for a non-empty name.
    int TakeStored(const CRtString& aPeer, CRtString& aUserName, CRtString& aPasswd);
    // Until the prompt is answered or interrupted, or a pair for aPeer is stored.
    void WaitForAnswer(const CRtString& aPeer, unsigned aAnswersBefore);
    static bool IsOwnProxy(const CRtString& aPeer);
    // With m_Mutex held; aOwnProxy tells whether aPeer is one of the upper layer's proxies.
    bool BelongsTo_l(const CRtString& aPeer, bool aOwnProxy) const RT_REQUIRES(m_Mutex);
    static RtResult PostToMainThread(const char* aTopic, const CRtString& aText);

    // Held around each call of the observer, and by whoever replaces it; recursive, as the
    // observer may replace itself from inside the call. Taken before m_Mutex.
    CRtMutexThreadRecursive m_CallingMutex;
    CRtMutexThread m_Mutex;
    CRtString m_strUserName RT_GUARDED_BY(m_Mutex);
    CRtString m_strPasswd RT_GUARDED_BY(m_Mutex);
    // "host:port" of the peer the pair belongs to; empty: the program's own proxies.
    CRtString m_strPeer RT_GUARDED_BY(m_Mutex);
    IRtObserver* m_pObserver RT_GUARDED_BY(m_Mutex);
    // The peer and the observer of the request that waits, while m_bWaiting is set.
    CRtString m_strWaitingPeer RT_GUARDED_BY(m_Mutex);
    IRtObserver* m_pWaitingObserver RT_GUARDED_BY(m_Mutex);
    int m_bWaiting RT_GUARDED_BY(m_Mutex);
    int m_bInterrupted RT_GUARDED_BY(m_Mutex);
    // Counts the pairs stored, so that a wait can tell an answer from an older signal.
    unsigned m_dwAnswers RT_GUARDED_BY(m_Mutex);
    CRtEventThread m_Event;
};

#endif
