/*
 * Keeps the list of conferences and hands calls to the network thread. CreateConference looks for
 * an existing entry before adding one and gives the caller a reference either way;
 * DestoryConference takes the entry out, shuts the conference down and gives that reference back.
 * The IConference statics at the end forward to the single provider instance. The network thread
 * is looked up once, in the constructor, and Switch2NetThread fails if it was not found.
 */
#include "util/confcli/CConfProvider.h"

#include "util/confcli/CConference.h"
#include "util/confcli/ConfAssert.h"
#include "util/framework/RtThread.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/RtDebug.h"

CConfProvider* CConfProvider::Instance() { return CRtSingletonT<CConfProvider>::Instance(); }

CConfProvider::CConfProvider()
    : m_pNetID(CRtThreadManager::Instance()->GetThread(CRtThreadManager::TT_NETWORK)) {
    RT_INFO_TRACE_THIS("CConfProvider::CConfProvider, create provider, net threadID="
                       << (m_pNetID ? (unsigned long)m_pNetID->GetThreadId() : 0ul));
}

CConfProvider::~CConfProvider() {
    RT_INFO_TRACE_THIS("CConfProvider::~CConfProvider, conf num=" << m_conferences.size());
    m_conferences.clear();
}

int CConfProvider::CreateConference(const CRtString& aConfID, const CCmUserID& aUserID,
                                    unsigned aSpeedThreshold, const IConferenceSink* aSink,
                                    IConference*& aConference) {
    RT_INFO_TRACE_THIS("CConfProvider::CreateConference, confID=" << aConfID << ",userID="
                       << aUserID.m_dwUserID << ",aSink=" << (const void*)aSink);
    if (aConfID.empty() || aUserID.m_dwUserID == 0 || !aSink) {
        RT_WARNING_TRACE_THIS("CConfProvider::CreateConference, invalid params!");
        return RT_ERROR_INVALID_ARG;
    }
    CConference* conference = GetConference(aConfID, aUserID, 0);
    // An existing conference is handed out too, with RT_ERROR_FOUND, so this result still fills
    // aConference and gives the caller a reference. Invalid arguments leave aConference untouched.
    int rv = RT_ERROR_FOUND;
    if (!conference) {
        conference = new CConference(aConfID, aUserID, aSpeedThreshold, aSink);
        m_conferences.push_back(CRtAutoPtr<CConference>(conference));
        rv = RT_OK;
    }
    conference->AddReference();
    aConference = conference;
    return rv;
}

void CConfProvider::DestoryConference(IConference* aConference) {
    RT_INFO_TRACE_THIS("CConfProvider::DestoryConference, conference=" << (void*)aConference);
    IConference* conference = aConference;
    CONF_ASSERT_RETURN_VOID(CONF_MODULE_PROVIDER, conference);
    // The list's reference goes in GetConference and the caller's in ReleaseReference; this one
    // keeps the conference alive for the calls in between.
    CRtAutoPtr<CConference> held(static_cast<CConference*>(conference));
    GetConference(held->GetConfID(), held->GetUserID(), 1);
    held->Destroy(0);
    held->ReleaseOrientation();
    conference->ReleaseReference();
}

CConference* CConfProvider::GetConference(const CRtString& aConfID, const CCmUserID& aUserID,
                                          int aRemove) {
    for (auto it = m_conferences.begin(); it != m_conferences.end(); ++it) {
        if ((*it)->GetConfID() != aConfID || !((*it)->GetUserID() == aUserID)) continue;
        // Returns at once, since the erased iterator cannot be advanced. Null also means no match,
        // so a removing call does not tell whether an entry was there.
        if (aRemove) {
            m_conferences.erase(it);
            return nullptr;
        }
        return it->Get();
    }
    return nullptr;
}

// Takes over aFunctor: it goes to the queue or, with no queue to take it, is destroyed here. The
// caller must not touch it after the call.
int CConfProvider::Switch2NetThread(Function::Functor* aFunctor, int aAsync) {
    if (!aFunctor) {
        CONF_ASSERT_LOG(CONF_MODULE_PROVIDER, "aFunctor");
        return RT_ERROR_OUT_OF_MEMORY;
    }
    if (!m_pNetID || !m_pNetID->GetEventQueue()) {
        CONF_ASSERT_LOG(CONF_MODULE_PROVIDER, "m_pNetID && m_pNetID->GetEventQueue()");
        aFunctor->OnDestorySelf();
        return RT_ERROR_INVALID_STATE;
    }
    if (aAsync) return m_pNetID->GetEventQueue()->PostEvent(aFunctor, IRtEventQueue::EPRIORITY_NORMAL);
    return m_pNetID->GetEventQueue()->SendEvent(aFunctor);
}

pthread_t CConfProvider::GetNetThreadID() const {
    return m_pNetID ? m_pNetID->GetThreadId() : pthread_t();
}

int IConference::CreateInstance(const CRtString& aConfID, const CCmUserID& aUserID,
                                unsigned aSpeedThreshold, const IConferenceSink* aSink,
                                IConference*& aConference) {
    return CConfProvider::Instance()->CreateConference(aConfID, aUserID, aSpeedThreshold, aSink,
                                                       aConference);
}

void IConference::DestoryInstance(IConference* aConference) {
    CConfProvider::Instance()->DestoryConference(aConference);
}
