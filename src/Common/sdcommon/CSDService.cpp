/*
 * Owns the shared-data groups of the process, the listening for peer links and the links that have
 * not yet authenticated. Accepted connections wait in m_tmpUsers until they are removed, time out
 * or are pushed out by newer ones; groups are found by id in m_groups. One timer, started by
 * CreateGroup, drives the link time-outs, the groups and the statistics. The file cache must be up
 * while groups exist, so it is started before them and shut down after them. Teardown runs on the
 * thread the service was made on where possible.
 */
#include "Common/sdcommon/CSDService.h"

#include <atomic>
#include <cstdio>
#include <new>
#include <vector>

#include "Common/sdcommon/CSDCliGroup.h"
#include "Common/sdcommon/CSDCliUser.h"
#include "Common/sdcommon/CSDUser.h"
#include "Common/sdcommon/pdu/CSDPduBase.h"
#include "util/filemanager/FMFileID.h"
#include "util/filemanager/IFileManager.h"
#include "util/framework/RtThread.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/Bind.h"
#include "util/h/RtDebug.h"
#include "util/h/RtThreadInterface.h"
#include "util/h/RtTimeValue.h"
#include "util/network/RtPeerLimits.h"

CSDService* CSDService::Instance() {
    // The file cache is made first, so that the framework's clean-up, which runs in reverse
    // order of creation, destroys the service while the cache is still there.
    static std::atomic<bool> noCache{true};
    // The exchange yields true to the first caller only, so the cache is asked for once here.
    if (noCache.exchange(false)) IFileManager::Instance();
    return CRtSingletonT<CSDService>::Instance();
}

ISDService* CSDService::Make() { return Instance(); }

CSDService::CSDService()
    : m_listenInit(0),
      m_ownThread(CRtThreadManager::Instance()->GetThread(CRtThreadManager::TT_CURRENT)),
      m_p2pLimit(MAX_P2P_LINKS),
      m_tmpLimit(RtGetPeerLimits().sdMaxUnauthenticated),
      m_p2pCount(0),
      m_statisticsCountdown(0),
      m_cacheStarted(false) {
    RT_INFO_TRACE_THIS("CSDService::CSDService");
    EnsureFileCache();
}

CSDService::~CSDService() {
    RT_INFO_TRACE_THIS("CSDService::~CSDService");
    // The process's clean-up destroys the service on the exiting thread while the service's
    // own thread still runs its timers: the groups, links and timers must end there.
    IRtEventQueue* own = m_ownThread ? m_ownThread->GetEventQueue() : nullptr;
    const bool elsewhere =
        own && !CRtThreadManager::IsEqualCurrentThread(m_ownThread->GetThreadId());
    // Without a queue, or already on the service's thread, the stop runs directly; it also does so
    // if the event cannot be delivered.
    if (!elsewhere || own->SendEvent(Bind::bind(this, &CSDService::StopOnOwnThread)) != RT_OK)
        StopOnOwnThread();
    // Leave a service a test installed in place; asking Instance() could make another.
    ISDService* installed = ISDService::SetInstance(nullptr);
    // SetInstance(nullptr) both clears the slot and tells who was in it; anyone but this service
    // is put back.
    if (installed != this) ISDService::SetInstance(installed);
}

// Can be called repeatedly. The flag is set only on success, so a failed start is tried again by
// the next CreateGroup.
void CSDService::EnsureFileCache() {
    if (m_cacheStarted) return;
    IFileManager* manager = IFileManager::Instance();
    if (!manager) return;
    int ret = manager->Initialize(CRtString(), 0, 0);
    if (ret != RT_OK) {
        RT_WARNING_TRACE_THIS("CSDService::EnsureFileCache, initialize failed! ret=" << ret);
        return;
    }
    m_cacheStarted = true;
}

// Needs a host and a non-zero port, and refuses a second start while listening. The transport is
// forced to TCP whatever the caller's address says.
int CSDService::StartP2P(const TransportAddress& aAddr) {
    RT_INFO_TRACE_THIS("CSDService::StartP2P, addr=" << aAddr.m_strHost);
    RT_ASSERTE_RETURN(aAddr.m_wPort && !aAddr.m_strHost.empty(), RT_ERROR_INVALID_ARG);
    RT_ASSERTE_RETURN(!m_listenInit, RT_ERROR_INVALID_STATE);
    m_listenAddr = aAddr;
    m_listenAddr.m_nType = NET_PROTOCOL_TCP;
    IConnProvider* provider = IConnProvider::Instance();
    provider->Register(EVENT_TYPE_SHARE, this);
    int ret = provider->Listen(m_listenAddr);
    if (ret != RT_OK) {
        m_listenAddr = TransportAddress();
        RT_WARNING_TRACE_THIS("CSDService::Start, start listen failed! ret=" << ret);
        return ret;
    }
    // The stored address is replaced by what the provider reports for the listener, which is what
    // gets logged.
    provider->GetListenAddress(1, m_listenAddr);
    // Set only after Listen succeeded, so a failed start does not block another attempt and
    // StoppP2P has nothing to undo.
    m_listenInit = 1;
    RT_INFO_TRACE_THIS("CSDService::StartP2P, listen in=" << m_listenAddr.m_strHost << ":"
                                                          << m_listenAddr.m_wPort);
    return RT_OK;
}

void CSDService::StoppP2P() {
    if (!m_listenInit) return;
    RT_INFO_TRACE_THIS("CSDService::StoppP2P, tmp user: " << m_tmpUsers.size());
    IConnProvider* provider = IConnProvider::Instance();
    provider->StopListen();
    m_listenInit = 0;
    provider->Register(EVENT_TYPE_SHARE, nullptr);
    while (!m_tmpUsers.empty()) {
        // Off the list before it is destroyed, with a reference held: the teardown may call
        // RemoveTmpUser, which then finds nothing to erase.
        CRtAutoPtr<CSDCliUser> link(m_tmpUsers.front());
        m_tmpUsers.pop_front();
        link->Destory();
    }
    for (const CRtAutoPtr<CSDCliGroup>& group : Groups()) group->Stopp2pService();
}

// The order matters: links first, then groups, then the file cache that the groups' files rest on.
// CreateGroup can start the cache again afterwards.
void CSDService::StopService() {
    StoppP2P();
    for (const CRtAutoPtr<CSDCliGroup>& group : Groups()) group->Destory();
    m_groups.clear();
    if (m_cacheStarted) {
        if (IFileManager* manager = IFileManager::Instance()) manager->UnInitialize();
        m_cacheStarted = false;
    }
}

void CSDService::StopOnOwnThread() {
    StopService();
    m_timer.Cancel();
}

CRtString CSDService::GetNewGroupID() {
    _GUID id;
    CoCreateFMFileID(id);
    return FMFileIDToString(id);
}

// Returns a referenced group in both successful cases, which the caller must release. For an
// existing id the result is RT_ERROR_FOUND, aGroup is still set, and aUserID and aSink are not
// used.
int CSDService::CreateGroup(const CRtString& aGroupID, const CCmUserID& aUserID,
                            ISDGroupSink* aSink, ISDGroup*& aGroup) {
    RT_INFO_TRACE_THIS("CSDService::CreateGroup, groupID=" << RtPeerText(aGroupID));
    // After a StopService the cache is down; a later conference must still have one.
    EnsureFileCache();
    CSDCliGroup* found = nullptr;
    const bool existed = FindGroup(aGroupID, found, 0) == RT_OK;
    CRtAutoPtr<CSDCliGroup> group;
    if (existed) {
        group = found;
        // FindGroup added a reference; the smart pointer now holds its own, so that one is given
        // back.
        found->ReleaseReference();
    } else {
        CSDCliGroup* clig = new (std::nothrow) CSDCliGroup(aGroupID, aUserID, aSink);
        RT_ASSERTE_RETURN(clig, RT_ERROR_OUT_OF_MEMORY);
        group = clig;
        m_groups[aGroupID] = group;
    }
    aGroup = group.Get();
    aGroup->AddReference();
    // The tick starts with the first group and is cancelled by DestoryGroup when the last one
    // goes. The factor of 1000 turns milliseconds into microseconds.
    if (!m_timer.IsScheduled()) m_timer.Schedule(this, CRtTimeValue(0, TICK_MS * 1000), 0);
    return existed ? RT_ERROR_FOUND : RT_OK;
}

void CSDService::DestoryGroup(ISDGroup* aGroup) {
    RT_ASSERTE_RETURN_VOID(aGroup);
    CRtString id = aGroup->GetGroupID();
    RT_INFO_TRACE_THIS("CSDService::DestoryGroup, groupID=" << RtPeerText(id));
    CSDCliGroup* found = nullptr;
    if (FindGroup(id, found, 1) == RT_OK) found->ReleaseReference();
    if (m_groups.empty() && m_timer.IsScheduled()) m_timer.Cancel();
}

// On success aGroup carries a reference the caller must release, also when the group is removed;
// on failure it is null.
int CSDService::FindGroup(const CRtString& aGroupID, CSDCliGroup*& aGroup, int aRemove) {
    auto it = m_groups.find(aGroupID);
    if (it == m_groups.end()) {
        aGroup = nullptr;
        RT_INFO_TRACE_THIS(
            "CSDService::FindGroup, cann't find group! groupID=" << RtPeerText(aGroupID));
        return RT_ERROR_NOT_FOUND;
    }
    aGroup = it->second.Get();
    aGroup->AddReference();
    if (aRemove) {
        // Erased before Destory, so that a lookup made during the teardown no longer finds the
        // group. The reference added above keeps it alive although the map's own is gone.
        m_groups.erase(it);
        aGroup->Destory();
    }
    return RT_OK;
}

int CSDService::FindGroup(const CRtString& aGroupID, ISDCliUserGroup*& aGroup) {
    CSDCliGroup* group = nullptr;
    int ret = FindGroup(aGroupID, group, 0);
    aGroup = group;
    return ret;
}

void CSDService::OnConnectionReady(int aResult, IConnection* aConn, const CRtInetAddr*) {
    if (aResult != RT_OK || !aConn) return;
    // The places are for links that have authenticated: those still waiting for it have a
    // bound of their own, so that silent strangers cannot keep a genuine peer out.
    const size_t waiting = m_tmpUsers.size();
    // m_p2pCount includes the waiting links: 12 links with 4 waiting leave 8 authenticated. The
    // comparison guards the unsigned subtraction, which would wrap to a huge number if the count
    // were the smaller one.
    const size_t authenticated = m_p2pCount > waiting ? m_p2pCount - waiting : 0;
    if (authenticated > m_p2pLimit) {
        RT_WARNING_TRACE_THIS(
            "CSDService::OnConnectionReady, reach max p2p connection. maxp2p=" << m_p2pLimit);
        aConn->Disconnect(0);
        return;
    }
    if (waiting >= m_tmpLimit) {
        // New links are appended at the back, so the front is the one that has waited longest.
        CRtAutoPtr<CSDCliUser> oldest(m_tmpUsers.front());
        m_tmpUsers.pop_front();
        RT_WARNING_TRACE_THIS(
            "CSDService::OnConnectionReady, too many links not authenticated, "
            "the oldest is closed. max="
            << m_tmpLimit << ",user=" << static_cast<void*>(oldest.Get()));
        oldest->Destory();
    }
    CRtAutoPtr<CSDCliUser> link(new CSDCliUser(aConn));
    RT_INFO_TRACE_THIS("CSDService::OnConnectionReady, user: " << static_cast<void*>(link.Get()));
    m_tmpUsers.push_back(link);
}

void CSDService::RemoveTmpUser(CSDUser* aUser) {
    // Not bound to listening: a link refused or closed after StoppP2P must leave too.
    RT_ASSERTE_RETURN_VOID(aUser);
    for (auto it = m_tmpUsers.begin(); it != m_tmpUsers.end(); ++it) {
        // The entry is converted to the base type so that both pointers name the same subobject
        // when compared.
        if (static_cast<CSDUser*>(it->Get()) != aUser) continue;
        // This may drop the last reference to the link, so afterwards aUser is only printed as an
        // address and not dereferenced.
        m_tmpUsers.erase(it);
        RT_INFO_TRACE_THIS("CSDService::RemoveTmpUser, user=" << static_cast<void*>(aUser));
        return;
    }
    RT_INFO_TRACE_THIS(
        "CSDService::RemoveTmpUser, cann't find user! user=" << static_cast<void*>(aUser));
}

void CSDService::OnTimer_tmpUseristimeout() {
    // Taken out first and destroyed after: a link's teardown may ask for the list again.
    std::vector<CRtAutoPtr<CSDCliUser>> expired;
    for (auto it = m_tmpUsers.begin(); it != m_tmpUsers.end();) {
        if (!(*it)->IsTimeout()) {
            ++it;
            continue;
        }
        expired.push_back(*it);
        it = m_tmpUsers.erase(it);
    }
    for (const CRtAutoPtr<CSDCliUser>& link : expired) link->Destory();
}

void CSDService::OnTimer(CRtTimerWrapper* aId) {
    if (aId != &m_timer) return;
    OnTimer_tmpUseristimeout();
    for (const CRtAutoPtr<CSDCliGroup>& group : Groups()) group->OnTimer(TICK_MS);
    // The counter starts at 0, so the first dump comes on the second tick. After that the count
    // runs from STATISTICS_TICKS down to -1: with a value of 10, for example, a dump would follow
    // every 11 ticks.
    if (m_statisticsCountdown < 0) {
        m_statisticsCountdown = STATISTICS_TICKS;
        DumpStatisticsInfo();
    }
    --m_statisticsCountdown;
}

unsigned int CSDService::GetCapability() const {
    RT_INFO_TRACE_THIS("CSDService::GetCapability, capability=" << CAPABILITY);
    return CAPABILITY;
}

void CSDService::DumpStatisticsInfo() {
    RT_INFO_TRACE_THIS("CSDService::DumpStatisticsInfo, " << GetStatisticsTraceInfo());
    for (const CRtAutoPtr<CSDCliGroup>& group : Groups())
        RT_INFO_TRACE_THIS(group->GetStatisticsTraceInfo());
}

CRtString CSDService::GetStatisticsTraceInfo() const {
    char text[256];
    // The user figure counts the links still waiting to authenticate, not the members of groups.
    // The fixed text and three ints fit well within 256 characters.
    snprintf(text, sizeof(text), "share [grp=%d] [user=%d] [p2p=%d]",
             static_cast<int>(m_groups.size()), static_cast<int>(m_tmpUsers.size()),
             static_cast<int>(m_p2pCount));
    CRtString info(text);
    info += CSDUser::GetStatisticsTraceInfo();
    info += CSDPduBase::GetStatisticsTraceInfo();
    return info;
}

std::vector<CRtAutoPtr<CSDCliGroup>> CSDService::Groups() const {
    // A group's step may create or destroy groups through its sinks: walk a copy.
    std::vector<CRtAutoPtr<CSDCliGroup>> groups;
    groups.reserve(m_groups.size());
    // The copies hold references, so a group destroyed during the walk stays valid until the
    // caller's vector goes; a group created meanwhile is first seen in the next walk.
    for (const auto& entry : m_groups) groups.push_back(entry.second);
    return groups;
}
