#ifndef RT_HTTP_PROXY_MANAGER_H
#define RT_HTTP_PROXY_MANAGER_H

#include <atomic>
#include <vector>

#include "util/h/RtMutex.h"
#include "util/h/RtObserver.h"
#include "util/h/RtString.h"
#include "util/network/RtHttpProxyInfo.h"

class IRtHttpAuthInfoGetter;
class IRtHttpProxyInfoGetter;
template <class Type>
class CRtSingletonT;

// Where connection code learns which proxy to use: one current choice for every destination,
// taken from up to three sources asked in turn (the upper layer's proxies in the first), moved
// on when the caller reports that the proxy failed; observers that wait for a late answer; and
// the prompt for a user name and password when a proxy or server challenges.
//
// Shared by the client channels' threads and the network thread: the proxy list, the choice,
// the sources' state and the observers are guarded by one recursive mutex, which a source
// re-enters through CreateProxyInfo. Observers are told outside it, and the credentials prompt
// runs without it, since it may wait for the upper layer.
class CRtHttpProxyManager : public IRtObserver {
public:
    static const char* const s_pszObserverTopic;

    enum {
        AUTH_GIVEN = 1,
        AUTH_CANCELLED = 2,
        AUTH_INTERRUPTED = 3,
        AUTH_NOBODY_TO_ASK = 4,
        AUTH_LATER = 5,  // a source delivers the credentials by an "AuthInfoGetter" notification
    };

    // Null only while the process exits.
    static CRtHttpProxyManager* Instance();

    // IRtHttpProxyInfoGetter::RESULT_RECORD with the record and one reference for the caller (null:
    // go direct), RESULT_NO_MORE when no source has a proxy, or a source's own code (RESULT_LATER:
    // the observers are told later).
    int GetProxyInfo(const CRtString& aHost, unsigned short aPort, CRtHttpProxyInfo*& aRecord);
    // The current choice failed: RT_ERROR_FOUND when another one is chosen, RT_OK when every source
    // is used up (they start again from the first).
    int ClearCacheProxy(const CRtString& aHost, unsigned short aPort);
    // For the sources: the shared record of a proxy text, made the current choice. 1 with one
    // reference for the caller (null for an empty text), 0 when the text is refused.
    int CreateProxyInfo(const CRtString& aText, CRtHttpProxyInfo::PROXY_TYPE aType,
                        CRtHttpProxyInfo*& aRecord);

    // RT_OK, RT_ERROR_FOUND already registered, RT_ERROR_INVALID_ARG for null.
    int AddObserver(IRtObserver* aObserver);
    // RT_OK, RT_ERROR_NOT_FOUND not registered, RT_ERROR_INVALID_ARG for null.
    int RemoveObserver(IRtObserver* aObserver);
    // A source has its answer: every registered observer is removed and told once.
    int OnObserve(const char* aTopic, void* aData) override;

    // Asks for a user name and password for the peer of aPi and puts them into it: AUTH_GIVEN,
    // AUTH_CANCELLED, AUTH_INTERRUPTED, AUTH_NOBODY_TO_ASK, or the source's own answer. May
    // block the calling thread while the upper layer is asked.
    int GetAuthInfoFromDialog(const CRtString& aChallenge, CRtHttpProxyInfo* aPi,
                              IRtObserver* aObserver);
    static CRtString GetSchemeFromChallenge(const CRtString& aChallenge);
    // Null before the first GetAuthInfoFromDialog.
    IRtHttpAuthInfoGetter* GetHttpAuthInfoGetter() { return m_pAuthInfoGetter.load(); }
    // 1 when any source is installed.
    int IsBrowerProxySet();

    // For tests: a source of their own in slot 1 or 2 (null empties it), started up at once;
    // the current choice is dropped. RT_OK, or RT_ERROR_INVALID_ARG for another slot.
    RtResult SetGetterForTest(int aSlot, IRtHttpProxyInfoGetter* aGetter);

private:
    friend class CRtSingletonT<CRtHttpProxyManager>;
    CRtHttpProxyManager();
    ~CRtHttpProxyManager() override;

    enum { kGetterSlots = 3 };
    // The first slot holds the upper layer's source, a process-wide object that is not
    // released; the others would hold sources with a count of their own.
    enum { kUpperLayerSlot = 0 };
    enum { kNoChoice = -1 };

    // The constructor calls it before the object is shared, which the analysis leaves out.
    void InitGetterArray() RT_REQUIRES(m_Mutex);

    IRtHttpProxyInfoGetter* m_pGetters[kGetterSlots] RT_GUARDED_BY(m_Mutex);
    CRtString m_strStartUpParams[kGetterSlots] RT_GUARDED_BY(m_Mutex);
    int m_bExhausted[kGetterSlots] RT_GUARDED_BY(m_Mutex);
    CRtMutexThreadRecursive m_Mutex;
    // Entry 0 is null and stands for the direct connection; entries are only appended, each
    // with one reference.
    std::vector<CRtHttpProxyInfo*> m_ProxyList RT_GUARDED_BY(m_Mutex);
    int m_nCurrent RT_GUARDED_BY(m_Mutex);
    std::vector<IRtObserver*> m_Observers RT_GUARDED_BY(m_Mutex);
    std::atomic<IRtHttpAuthInfoGetter*> m_pAuthInfoGetter;
};

#endif
