#include "util/network/RtHttpProxyManager.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "util/h/RtDebug.h"
#include "util/h/RtUtilTemplates.h"
#include "util/h/RtUtilities.h"
#include "util/network/RtHttpAuthInfoGetterByUpperLayer.h"
#include "util/network/RtHttpAuthenticator.h"
#include "util/network/RtHttpBasicAuth.h"
#include "util/network/RtHttpDigestAuth.h"
#include "util/network/RtHttpProxyInfoGetterByUpperLayer.h"

const char* const CRtHttpProxyManager::s_pszObserverTopic = "HttpProxyManager";

namespace {
typedef CRtMutexGuardT<CRtMutexThreadRecursive> CGuard;

// The realm of a challenge: behind its last "realm=", without an opening quote, up to the
// closing quote, else to the next blank, else to the end.
CRtString RealmOf(const CRtString& aChallenge) {
    std::vector<char> text(aChallenge.begin(), aChallenge.end());
    text.push_back('\0');
    const char* found = rt_strcaserstr(text.data(), "realm=");
    if (!found) return CRtString();
    const char* start = found + strlen("realm=");
    if (*start == '"') ++start;
    const char* end = strchr(start, '"');
    if (!end) end = strchr(start, ' ');
    return end ? CRtString(start, end) : CRtString(start);
}
}  // namespace

CRtHttpProxyManager* CRtHttpProxyManager::Instance() {
    return CRtSingletonT<CRtHttpProxyManager>::Instance();
}

CRtHttpProxyManager::CRtHttpProxyManager()
    : m_pGetters{}, m_bExhausted{}, m_nCurrent(kNoChoice), m_pAuthInfoGetter(nullptr) {
    RT_INFO_TRACE_THIS("CRtHttpProxyManager::CRtHttpProxyManager");
    m_ProxyList.push_back(nullptr);
    m_pGetters[kUpperLayerSlot] = CRtHttpProxyInfoGetterByUpperLayer::Instance();
    InitGetterArray();
}

CRtHttpProxyManager::~CRtHttpProxyManager() {
    for (int i = 0; i < kGetterSlots; ++i) {
        if (i != kUpperLayerSlot && m_pGetters[i]) m_pGetters[i]->ReleaseReference();
    }
    for (CRtHttpProxyInfo* record : m_ProxyList) {
        if (record) record->ReleaseReference();
    }
}

void CRtHttpProxyManager::InitGetterArray() {
    for (int i = 0; i < kGetterSlots; ++i) {
        m_bExhausted[i] = 0;
        int rv = m_pGetters[i] ? m_pGetters[i]->StartUp(m_strStartUpParams[i]) : -1;
        if (rv == 0) continue;
        if (m_pGetters[i]) {
            RT_WARNING_TRACE_THIS(
                "CRtHttpProxyManager::InitGetterArray, StartUp() failed! i=" << i << " rv=" << rv);
            if (i != kUpperLayerSlot) m_pGetters[i]->ReleaseReference();
        }
        m_pGetters[i] = nullptr;
        m_bExhausted[i] = 1;
    }
}

int CRtHttpProxyManager::GetProxyInfo(const CRtString& aHost, unsigned short aPort,
                                      CRtHttpProxyInfo*& aRecord) {
    CGuard guard(m_Mutex);
    if (m_nCurrent != kNoChoice) {
        aRecord = m_ProxyList[m_nCurrent];
        if (aRecord) aRecord->AddReference();
        return IRtHttpProxyInfoGetter::RESULT_RECORD;
    }
    for (int i = 0; i < kGetterSlots; ++i) {
        if (m_bExhausted[i] || !m_pGetters[i]) continue;
        int rv = m_pGetters[i]->GetNextProxyInfo(aHost, aPort, aRecord);
        if (rv != IRtHttpProxyInfoGetter::RESULT_NO_MORE) return rv;
        m_bExhausted[i] = 1;
    }
    return IRtHttpProxyInfoGetter::RESULT_NO_MORE;
}

int CRtHttpProxyManager::ClearCacheProxy(const CRtString& aHost, unsigned short aPort) {
    CGuard guard(m_Mutex);
    m_nCurrent = kNoChoice;
    CRtHttpProxyInfo* record = nullptr;
    int rv = GetProxyInfo(aHost, aPort, record);
    if (record) record->ReleaseReference();
    if (rv != IRtHttpProxyInfoGetter::RESULT_NO_MORE) return RT_ERROR_FOUND;
    for (int i = 0; i < kGetterSlots; ++i)
        m_bExhausted[i] = (m_pGetters[i] && m_pGetters[i]->Reset(aHost, aPort)) ? 0 : 1;
    return RT_OK;
}

int CRtHttpProxyManager::CreateProxyInfo(const CRtString& aText, CRtHttpProxyInfo::PROXY_TYPE aType,
                                         CRtHttpProxyInfo*& aRecord) {
    CGuard guard(m_Mutex);
    aRecord = nullptr;
    if (aText.empty()) {
        m_nCurrent = 0;
        return 1;
    }
    CRtHttpProxyInfo* created = new (std::nothrow) CRtHttpProxyInfo;
    if (!created) return 0;
    created->AddReference();
    if (created->Init(aText, aType) != RT_OK) {
        RT_ERROR_TRACE_THIS("CRtHttpProxyManager::CreateProxyInfo, Init() failed!");
        created->ReleaseReference();
        return 0;
    }
    auto same = std::find_if(m_ProxyList.begin() + 1, m_ProxyList.end(),
                             [created](CRtHttpProxyInfo* kept) { return kept->Equal(created); });
    if (same != m_ProxyList.end()) {
        created->ReleaseReference();
        m_nCurrent = static_cast<int>(same - m_ProxyList.begin());
    } else {
        m_ProxyList.push_back(created);
        m_nCurrent = static_cast<int>(m_ProxyList.size() - 1);
    }
    aRecord = m_ProxyList[m_nCurrent];
    aRecord->AddReference();
    return 1;
}

int CRtHttpProxyManager::AddObserver(IRtObserver* aObserver) {
    RT_ASSERTE_RETURN(aObserver, RT_ERROR_INVALID_ARG);
    CGuard guard(m_Mutex);
    if (std::find(m_Observers.begin(), m_Observers.end(), aObserver) != m_Observers.end())
        return RT_ERROR_FOUND;
    m_Observers.push_back(aObserver);
    return RT_OK;
}

int CRtHttpProxyManager::RemoveObserver(IRtObserver* aObserver) {
    RT_ASSERTE_RETURN(aObserver, RT_ERROR_INVALID_ARG);
    CGuard guard(m_Mutex);
    auto found = std::find(m_Observers.begin(), m_Observers.end(), aObserver);
    if (found == m_Observers.end()) return RT_ERROR_NOT_FOUND;
    m_Observers.erase(found);
    return RT_OK;
}

int CRtHttpProxyManager::OnObserve(const char* /*aTopic*/, void* /*aData*/) {
    std::vector<IRtObserver*> observers;
    {
        CGuard guard(m_Mutex);
        observers = m_Observers;
    }
    // An observer removed meanwhile, by itself or by an earlier one, is not told.
    for (IRtObserver* observer : observers) {
        if (RemoveObserver(observer) == RT_OK) observer->OnObserve(s_pszObserverTopic, nullptr);
    }
    return 0;
}

CRtString CRtHttpProxyManager::GetSchemeFromChallenge(const CRtString& aChallenge) {
    return IRtHttpAuthenticator::GetSchemeFromChallenge(aChallenge);
}

int CRtHttpProxyManager::GetAuthInfoFromDialog(const CRtString& aChallenge, CRtHttpProxyInfo* aPi,
                                               IRtObserver* aObserver) {
    RT_ASSERTE_RETURN(aPi, AUTH_NOBODY_TO_ASK);
    CRtString scheme = GetSchemeFromChallenge(aChallenge);
    if (strcasecmp(scheme.c_str(), CRtHttpBasicAuth::s_pszBasicAuth) != 0 &&
        strcasecmp(scheme.c_str(), CRtHttpDigestAuth::s_pszDigestAuth) != 0)
        return AUTH_NOBODY_TO_ASK;

    char port[8];
    snprintf(port, sizeof(port), ":%hu\n", aPi->GetPort());
    CRtString show = aPi->GetHostName() + port + RealmOf(aChallenge);

    IRtHttpAuthInfoGetter* getter = m_pAuthInfoGetter.load();
    if (!getter) {
        getter = CRtHttpAuthInfoGetterByUpperLayer::Instance();
        m_pAuthInfoGetter.store(getter);
    }
    if (!getter) {
        RT_ERROR_TRACE_THIS("CRtHttpProxyManager::GetAuthInfoFromDialog, can't init dialog.");
        return AUTH_NOBODY_TO_ASK;
    }

    CRtString user, passwd;
    int rv = getter->GetAuthInfoBlocked(show, 0, user, passwd, aObserver);
    if (rv == AUTH_GIVEN) {
        RT_INFO_TRACE_THIS(
            "CRtHttpProxyManager::GetAuthInfoFromDialog, user inputted the name and password.");
        aPi->SetUserName(user);
        aPi->SetPasswd(passwd);
    } else if (rv == AUTH_INTERRUPTED) {
        RT_WARNING_TRACE_THIS(
            "CRtHttpProxyManager::GetAuthInfoFromDialog, user interepted the dialog.");
    } else if (rv == AUTH_CANCELLED) {
        RT_WARNING_TRACE_THIS(
            "CRtHttpProxyManager::GetAuthInfoFromDialog, user canneled the dialog.");
    }
    return rv;
}

int CRtHttpProxyManager::IsBrowerProxySet() {
    CGuard guard(m_Mutex);
    for (IRtHttpProxyInfoGetter* getter : m_pGetters) {
        if (getter) return 1;
    }
    return 0;
}

RtResult CRtHttpProxyManager::SetGetterForTest(int aSlot, IRtHttpProxyInfoGetter* aGetter) {
    RT_ASSERTE_RETURN(aSlot > kUpperLayerSlot && aSlot < kGetterSlots, RT_ERROR_INVALID_ARG);
    CGuard guard(m_Mutex);
    if (aGetter) aGetter->AddReference();
    if (m_pGetters[aSlot]) m_pGetters[aSlot]->ReleaseReference();
    m_pGetters[aSlot] = aGetter;
    m_bExhausted[aSlot] = !aGetter || aGetter->StartUp(m_strStartUpParams[aSlot]) != 0;
    m_nCurrent = kNoChoice;
    return RT_OK;
}
