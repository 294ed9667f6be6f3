#ifndef CCONF_MANAGER_IOS_H
#define CCONF_MANAGER_IOS_H

#include <atomic>
#include <string>

#include "conference/ConfApi/CConfManagerCore.h"
#include "conference/ConfApi/IConfManagerIOS.h"

class CRtThread;

// The manager the client holds: the core with the join and the leave moved to the library's
// main thread, where the conference client lives, and the list request moved to the
// conference-list thread. A call made on its target thread runs at once; one made elsewhere
// is posted and returns 0, its outcome coming through the sink.
//
// Threads: created, used and deleted on the client's GUI thread; the moved calls run on their
// target threads. Deleting it waits until both threads have run every call posted before.
class CConfManagerIOS : public CConfManagerCore, public IConfManagerIOS {
public:
    CConfManagerIOS();
    ~CConfManagerIOS() override;

    // Returns once no join or leave report that read the previous sink still runs on the main
    // thread, so a client may free that sink right after.
    void SetSink(IConfManagerSink* aSink) override;
    int Login(const char* aUser, const char* aPassword) override;
    void GetConfList() override;
    // The texts are copied: the caller may free them when the call returns.
    int JoinConf(const char* aConfId, const char* aPassword, const char* aNickName) override;
    int LeaveConf() override;

    void SetMySink(IConfManagerIOSSink* aSink) override { m_pMySink = aSink; }

    // The conference client of the library root's components, or null without a controller.
    IConfClient* GetConfClientInstance() override;

protected:
    // The library's main thread, on which the conference client runs.
    virtual CRtThread* MainThread();

private:
    void PostedJoin(std::string aConfId, std::string aPassword, std::string aNickName);
    void PostedLeave();
    void PostedList();
    void RestoreSinkOnMainThread();

    std::atomic<IConfManagerIOSSink*> m_pMySink;  // not owned
    // Whether a list call was ever posted: only then is there a list thread to wait for.
    std::atomic<bool> m_listThreadUsed;
};

#endif
