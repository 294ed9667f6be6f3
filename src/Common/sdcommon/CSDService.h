#ifndef CSD_SERVICE_H
#define CSD_SERVICE_H

#include <list>
#include <map>
#include <vector>

#include "Common/connmgr/IConnProvider.h"
#include "Common/sdcommon/CSDCliUserHosts.h"
#include "h/sharedata/ISDService.h"
#include "util/h/RtString.h"
#include "util/h/RtTimerWrapper.h"
#include "util/h/RtUtilTemplates.h"

class CRtThread;
class CSDCliGroup;
class CSDCliUser;
class CSDUser;

// The client side of shared data in this process: the conferences' groups by name, the one
// 100 ms tick that drives them, and the listener for peers' connections, each of which waits
// as a temporary link until it authenticates into a group. Creating it starts the file cache
// in the client role. The process's ISDService is this one when Make() is its maker
// (ISDService::SetMaker). Main thread only: the groups, the links and the tick live there,
// unlocked.
class CSDService : public ISDService,
                   public IConnProviderSink,
                   public CRtTimerWrapperSink,
                   public ISDCliUserService {
public:
    enum : unsigned short { MAX_P2P_LINKS = 30 };
    enum : unsigned int {
        TICK_MS = 100,
        STATISTICS_TICKS = 1200,
        CAPABILITY = 100,
    };

    // The service, made on first use after the file cache so that the cache outlives it.
    static CSDService* Instance();
    // Instance() as the maker of the process's ISDService (ISDService::SetMaker).
    static ISDService* Make();

    int IsSupportP2P() const override { return m_listenInit; }
    int StartP2P(const TransportAddress& aAddr) override;
    const TransportAddress& GetLocalAddress() const override { return m_listenAddr; }
    void StoppP2P() override;
    void StopService() override;
    CRtString GetNewGroupID() override;
    int CreateGroup(const CRtString& aGroupID, const CCmUserID& aUserID, ISDGroupSink* aSink,
                    ISDGroup*& aGroup) override;
    void DestoryGroup(ISDGroup* aGroup) override;

    void OnConnectionReady(int aResult, IConnection* aConn, const CRtInetAddr* aPeer) override;
    void OnTimer(CRtTimerWrapper* aId) override;

    // 0 with one reference added for the caller, or 10011 and null; aRemove also takes the
    // group out of the table and destroys it.
    int FindGroup(const CRtString& aGroupID, CSDCliGroup*& aGroup, int aRemove);
    // The links' view: the group as its links see it, with one reference for the caller.
    int FindGroup(const CRtString& aGroupID, ISDCliUserGroup*& aGroup) override;
    // A temporary link leaves the list: it joined a group, or it was refused or closed.
    void RemoveTmpUser(CSDUser* aUser) override;
    void OnTimer_tmpUseristimeout();
    unsigned int GetCapability() const override;
    void Incp2pUser() override { ++m_p2pCount; }
    void Decp2pUser() override {
        if (m_p2pCount) --m_p2pCount;
    }
    unsigned short GetP2PCount() const { return m_p2pCount; }
    size_t GetTmpUserCount() const { return m_tmpUsers.size(); }
    size_t GetTmpUserLimit() const { return m_tmpLimit; }
    size_t GetGroupCount() const { return m_groups.size(); }
    bool IsTicking() const { return m_timer.IsScheduled(); }
    // Ticks left to the next statistics lines; every tick changes it.
    int GetStatisticsCountdown() const { return m_statisticsCountdown; }
    void DumpStatisticsInfo();
    CRtString GetStatisticsTraceInfo() const;

private:
    friend class CRtSingletonT<CSDService>;
    CSDService();
    ~CSDService() override;

    // The file cache is started at construction and again after a StopService, so that a
    // later conference in this process still has its disk thread and sweep.
    void EnsureFileCache();
    // StopService and the tick's end, on the thread the service lives on.
    void StopOnOwnThread();
    // The groups in table order, each held: a group's step may add or remove groups.
    std::vector<CRtAutoPtr<CSDCliGroup> > Groups() const;

    int m_listenInit;
    TransportAddress m_listenAddr;
    std::map<CRtString, CRtAutoPtr<CSDCliGroup> > m_groups;
    std::list<CRtAutoPtr<CSDCliUser> > m_tmpUsers;
    CRtTimerWrapper m_timer;
    CRtThread* m_ownThread;
    unsigned short m_p2pLimit;
    // Accepted links that may wait for their authentication at once.
    size_t m_tmpLimit;
    unsigned short m_p2pCount;
    int m_statisticsCountdown;
    bool m_cacheStarted;
};

#endif
